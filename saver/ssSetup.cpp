/*
 * Builds the saver's information dialog, which shows notices, labels and an Ok button but no
 * settings to change. The constructor lays out the controls through one template helper and fills
 * in the fixed text. SetInfo then supplies the real caption and the upper right memo's text, which
 * the constructor leaves unset.
 */
#include "saver/ssSetup.h"

#include "saver/SaverSettings.h"

namespace diradev {

TCfgForm* CfgForm = nullptr;

namespace {

const char* const Notice =
    "Brontar, its names, logos, artwork, marks and all other proprietary material "
    "of the game are the property of their maker alone, who has allowed them to be "
    "used here for promotional and informational purposes.\r\n\r\n"
    "This screen saver is not endorsed by the maker of Brontar and is not "
    "affiliated with it.";

// The form is passed both as owner and as parent. Coordinates are relative to the form, in the
// order left, top, width, height.
template <class T>
T* Place(TForm* form, const char* name, int left, int top, int width, int height) {
    T* control = TComponent::Create<T>(form);
    control->SetName(name);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
}

} // namespace

TCfgForm::TCfgForm(TComponent* owner) : TForm(owner) {
    SetName("CfgForm");
    SetScaled(false);
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    SetColor(clBtnFace);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    SetPosition(poScreenCenter);
    SetCaption("Vantor Screen Saver 1.2 Beta");
    SetClientSize(431, 190);
    // Width() and Height() are read back after SetClientSize, so this call passes on the outer
    // size that resulted from it.
    SetBounds(403, 256, Width(), Height());

    Bevel1 = Place<TBevel>(this, "Bevel1", 4, 5, 201, 179);
    Bevel2 = Place<TBevel>(this, "Bevel2", 216, 5, 209, 73);

    // Sits inside Bevel1 and borrows its frame: the memo spans x 8 to 200, the bevel 4 to 205.
    Memo2 = Place<TMemo>(this, "Memo2", 8, 8, 192, 170);
    Memo2->SetBorder(false);
    Memo2->SetColor(clBtnFace);
    Memo2->SetTabOrder(2);
    Memo2->Lines().SetText(Notice);

    meAbout = Place<TMemo>(this, "meAbout", 221, 9, 198, 66);
    meAbout->SetAlignment(taCenter);
    meAbout->SetBorder(false);
    meAbout->SetColor(clBtnFace);
    // Tab order runs against creation order: the Ok button is 0, this memo 1 and Memo2 2.
    meAbout->SetTabOrder(1);

    Label1 = Place<TLabel>(this, "Label1", 246, 83, 157, 26);
    Label1->SetAutoSize(false);
    Label1->SetAlignment(taCenter);
    Label1->SetWordWrap(true);
    Label1->SetCaption("We are big fans of Brontar and of its two sister figure games!");

    Label2 = Place<TLabel>(this, "Label2", 270, 114, 101, 13);
    Label2->SetCaption("For free updates visit:");

    Label5 = Place<TLabel>(this, "Label5", 251, 132, 133, 13);
    Label5->SetCaption(SaverWebAddress());
    Label5->Font().SetName("MS Sans Serif");
    Label5->Font().SetHeight(-12);
    Label5->Font().SetStyle(fsBold | fsUnderline);
    Label5->Font().SetColor(clNavy);
    Label5->SetCursor(crHandPoint);

    btnOk = Place<TButton>(this, "btnOk", 283, 158, 75, 20);
    btnOk->SetCaption("Ok");
    btnOk->SetDefault(true);
    btnOk->SetTabOrder(0);
    btnOk->OnClick = [this](TComponent& sender) { btnOkClick(sender); };
}

void TCfgForm::SetInfo(const std::string& title, const std::string& version,
                       const std::string& fileName) {
    SetCaption(title + " Screen Saver " + version);
    // Clearing first lets a second call replace the text instead of adding to it.
    meAbout->Lines().Clear();
    meAbout->Lines().Add(
        "To keep this screen saver as simple as possible, no configuration file is used.");
    meAbout->Lines().Add("");
    meAbout->Lines().Add("To uninstall remove " + fileName + " from your windows directory.");
}

// The form must outlive Close(), because the modal result is set on it afterwards.
void TCfgForm::btnOkClick(TComponent&) {
    Close();
    SetModalResult(mrOk);
}

} // namespace diradev
