// The polymorphic base of plain objects that containers carry for their
// callers. A container that owns such an object destroys it through this base.
#pragma once

namespace diradev {

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject();
};

} // namespace diradev
