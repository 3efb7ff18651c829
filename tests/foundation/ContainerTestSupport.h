// Objects the container tests attach: one that counts its destruction and a
// bare counted interface.
#pragma once

#include "core/Interface.h"
#include "foundation/Object.h"

#include <memory>

namespace diradev::test {

// A caller's object that counts its destruction.
class TTracked : public TObject {
  public:
    explicit TTracked(int* destroyed) : m_destroyed(destroyed) {}
    ~TTracked() override { ++*m_destroyed; }

  private:
    int* m_destroyed;
};

// Ownership passes to the container under test (or to the test itself).
inline TObject* NewTracked(int* destroyed) {
    return std::make_unique<TTracked>(destroyed).release();
}

class IProbe : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{5D2B9E41-0C7A-4F38-B6E2-91A4C3D7F058}");
};

class TProbe final : public TInterfacedObject<IProbe> {};

} // namespace diradev::test
