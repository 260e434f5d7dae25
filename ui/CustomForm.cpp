/*
 * Lists the living forms: the constructor appends, the destructor removes.
 */
#include "ui/CustomForm.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {
// A function static, so the list exists before the first form registers itself.
std::vector<TCustomForm*>& Forms() {
    static std::vector<TCustomForm*> forms;
    return forms;
}
}  // namespace

TCustomForm::TCustomForm(std::string name) : name_(std::move(name)) { Forms().push_back(this); }

TCustomForm::~TCustomForm() {
    auto& forms = Forms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const std::vector<TCustomForm*>& OpenForms() { return Forms(); }

}  // namespace ui
