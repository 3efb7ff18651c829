#include "foundation/Object.h"

namespace diradev {

TObject::~TObject() = default;

} // namespace diradev
