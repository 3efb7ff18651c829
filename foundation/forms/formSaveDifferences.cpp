/*
 * Asks in a modal dialog what to do with pending changes. ConfirmSaveDifferences makes the form,
 * Setup fills in the query, the change list and the save callback, and ShowModal then waits for a
 * button. Save runs the callback and closes only if it did not throw; Discard closes without
 * calling it. The form lives for one question and is freed on the way out.
 */
#include "foundation/forms/formSaveDifferences.h"

#include <exception>

namespace diradev {

namespace {

// The name without folder and extension, as the query shows it.
std::string BareFileName(const std::string& path) {
    // Only the last dot is cut, and only after the folder is gone, so "/data.d/list.v2.xml" gives
    // "list.v2" and a dot in a folder name does no harm.
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

TformDoSaveDiffs::TformDoSaveDiffs(TComponent* owner) : TForm(owner) {
    SetName("formDoSaveDiffs");
    SetCaption("Save Differences?");
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    SetPosition(poScreenCenter);
    SetClientSize(328, 301);

    lblQuery = Create<TLabel>(this);
    lblQuery->SetName("lblQuery");
    lblQuery->SetParent(this);
    lblQuery->SetBounds(8, 11, lblQuery->Width(), lblQuery->Height());
    lblQuery->SetCaption("Do you want to save these changes to ");

    lbMain = Create<TListBox>(this);
    lbMain->SetName("lbMain");
    lbMain->SetParent(this);
    lbMain->SetBounds(8, 30, 309, 227);

    btSave = Create<TButton>(this);
    btSave->SetName("btSave");
    btSave->SetParent(this);
    btSave->SetBounds(158, 267, 75, 25);
    btSave->SetCaption("&Save");
    btSave->SetDefault(true);
    btSave->OnClick = [this](TComponent& sender) { btSaveClick(sender); };

    btDiscard = Create<TButton>(this);
    btDiscard->SetName("btDiscard");
    btDiscard->SetParent(this);
    btDiscard->SetBounds(242, 267, 75, 25);
    btDiscard->SetCaption("&Discard");
    btDiscard->SetCancel(true);
    btDiscard->OnClick = [this](TComponent& sender) { btDiscardClick(sender); };
}

void TformDoSaveDiffs::Setup(std::function<void()> saveList, const std::string& fileName,
                             const std::string& changesText) {
    // The name is appended to the caption set by the constructor, so Setup must run once per form;
    // a second call would append a second name.
    lblQuery->SetCaption(lblQuery->Caption() + BareFileName(fileName) + "?");
    m_saveList = std::move(saveList);
    lbMain->Items().SetText(changesText);
}

void TformDoSaveDiffs::btSaveClick(TComponent&) {
    try {
        if (m_saveList)
            m_saveList();
    } catch (const std::exception& e) {
        // The changes are still in memory: say why and let the user choose
        // again instead of losing them.
        SetModalResult(mrNone);
        Application().ShowException(e);
        return;
    }
    Close();
}

void TformDoSaveDiffs::btDiscardClick(TComponent&) {
    Close();
}

void ConfirmSaveDifferences(const std::function<void()>& saveList, const std::string& FileName,
                            IStringList* Changes) {
    if (!Changes || Changes->Count() == 0)
        return;
    auto* form = TComponent::Create<TformDoSaveDiffs>(nullptr);
    // The destructor of this guard frees the form even when Setup or ShowModal throws.
    struct FreeForm {
        TformDoSaveDiffs* form;
        ~FreeForm() { form->Free(); }
    } freeForm{form};
    form->Setup(saveList, FileName, Changes->GetText());
    form->ShowModal();
}

} // namespace diradev
