// The settings dialog: nothing to set, how to remove the saver, the
// ownership notice and the makers' web address.
#pragma once

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <string>

namespace diradev {

class TCfgForm : public TForm {
  public:
    explicit TCfgForm(TComponent* owner);

    void SetInfo(const std::string& title, const std::string& version, const std::string& fileName);
    void btnOkClick(TComponent& sender);

    TBevel* Bevel1;
    TBevel* Bevel2;
    TMemo* Memo2;
    TMemo* meAbout;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label5;
    TButton* btnOk;
};

// The dialog when it is the main form (configure mode).
extern TCfgForm* CfgForm;

} // namespace diradev
