/*
 * Checks GUID parsing and the counting and querying of interface references. TBoth implements two
 * interfaces and reports its own destruction through a caller's int, so a test can see when the
 * last reference goes. References are copied, queried and reset in turn to show that pointers to
 * different interfaces of one object share a single count.
 */
#include "core/Interface.h"

#include <gtest/gtest.h>

using namespace diradev;

namespace {

class IAlpha : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{11111111-2222-3333-4444-555555555555}");
    virtual int Alpha() = 0;
};

class IBeta : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    virtual int Beta() = 0;
};

// TBoth does not implement this one, so a query for it must come back empty.
class IGamma : public IInterface {
  public:
    static constexpr TGUID IID = TGUID::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}");
};

class TBoth final : public TInterfacedObject<IAlpha, IBeta> {
  public:
    // The int is not owned and is written by the destructor, so it must outlive the last
    // reference.
    explicit TBoth(int* destroyed) : m_destroyed(destroyed) {}
    ~TBoth() override { ++*m_destroyed; }
    int Alpha() override { return 1; }
    int Beta() override { return 2; }

  private:
    int* m_destroyed;
};

} // namespace

TEST(GuidTest, ParsesAndFormatsTheBracedForm) {
    constexpr TGUID g = TGUID::Parse("{216C9319-290D-11D5-A4BC-0060979C61D9}");
    EXPECT_EQ(g.D1, 0x216C9319u);
    EXPECT_EQ(g.D2, 0x290Du);
    EXPECT_EQ(g.D3, 0x11D5u);
    EXPECT_EQ(g.D4[0], 0xA4);
    EXPECT_EQ(g.D4[7], 0xD9);
    EXPECT_EQ(g.ToString(), "{216C9319-290D-11D5-A4BC-0060979C61D9}");
    EXPECT_EQ(TGUID::Parse("{216c9319-290d-11d5-a4bc-0060979c61d9}"), g);
}

TEST(GuidTest, RejectsMalformedText) {
    // In order: no text, no braces, a last digit that is not hexadecimal, and a plus in place of
    // the first dash.
    for (const char* bad :
         {"", "216C9319-290D-11D5-A4BC-0060979C61D9", "{216C9319-290D-11D5-A4BC-0060979C61DX}",
          "{216C9319+290D-11D5-A4BC-0060979C61D9}"})
        EXPECT_THROW(TGUID::Parse(bad), std::invalid_argument) << bad;
}

TEST(InterfaceTest, ObjectDiesWithItsLastReference) {
    int destroyed = 0;
    {
        RefPtr<IAlpha> a = MakeRef<TBoth>(&destroyed);
        RefPtr<IAlpha> copy = a;
        RefPtr<IBeta> b = a.Query<IBeta>();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Beta(), 2);
        a.reset();
        copy.reset();
        // b came from a query and is now the only reference left, which must be enough to keep the
        // object alive.
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(InterfaceTest, QueryByIdentifier) {
    int destroyed = 0;
    RefPtr<IBeta> b = MakeRef<TBoth>(&destroyed);
    EXPECT_EQ(b.Query<IAlpha>()->Alpha(), 1);
    EXPECT_FALSE(b.Query<IGamma>());
    RefPtr<IInterface> base = b.Query<IInterface>();
    ASSERT_TRUE(base);
    // Every route to the base identity answers the same object.
    EXPECT_EQ(base.get(), b.Query<IAlpha>().Query<IInterface>().get());
    RefPtr<IBeta> empty;
    EXPECT_FALSE(empty.Query<IAlpha>());
}
