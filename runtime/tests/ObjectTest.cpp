/*
 * Checks the lifetime rules of counted objects. Logged objects write their id to a shared log when
 * destroyed, so a test reads from the log what died and in which order, and from refCount how many
 * references remain. The fixture lends its own log through a global pointer for the length of one
 * test.
 */
#include "runtime/Array.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records destruction order through a shared log.
std::vector<int>* g_log;

class Logged : public Object {
public:
    explicit Logged(int id) { m_id = id; }
    ~Logged() override
    {
        if (g_log)
            g_log->push_back(m_id);
    }
    int m_id;
    int m_unset; // never written by the constructor
    void* m_unsetPointer; // likewise
    bool m_unsetFlag;
};

class Owner : public Object {
public:
    ~Owner() override = default;
    Ref<Logged> m_first;
    Ref<Logged> m_second;
    Ref<Logged> m_third;
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &m_log; }
    // An object destroyed after this finds no log and records nothing, instead of writing to a
    // vector that is gone.
    void TearDown() override { g_log = nullptr; }
    std::vector<int> m_log;
};

TEST_F(ObjectTest, FieldsThatNoConstructorSetsReadZero)
{
    // Dirty the heap so that a non-zeroing allocation would show.
    for (int i = 0; i < 64; ++i) {
        // A freed block of the same size is likely to be handed out again, so the 0xAB bytes would
        // show up in the unset fields.
        auto* junk = static_cast<unsigned char*>(::operator new(sizeof(Logged)));
        std::fill(junk, junk + sizeof(Logged), 0xAB);
        ::operator delete(junk);
    }
    Ref<Logged> object = create<Logged>(7);
    EXPECT_EQ(object->m_id, 7);
    EXPECT_EQ(object->m_unset, 0);
    EXPECT_EQ(object->m_unsetPointer, nullptr);
    EXPECT_FALSE(object->m_unsetFlag);
}

TEST_F(ObjectTest, CountFollowsReferences)
{
    Ref<Logged> a = create<Logged>(1);
    EXPECT_EQ(a->refCount(), 1);
    {
        Ref<Logged> b = a;
        EXPECT_EQ(a->refCount(), 2);
    }
    EXPECT_EQ(a->refCount(), 1);
    a = nullptr;
    EXPECT_EQ(m_log, std::vector<int>({ 1 }));
}

// Covers assignment from itself, from another reference and from a raw pointer to the same object.
// Two references exist throughout, so a final count of 2 shows that each assignment took and
// dropped equally.
TEST_F(ObjectTest, SelfAssignmentKeepsTheObjectAlive)
{
    Ref<Logged> a = create<Logged>(1);
    Ref<Logged> same = a;
    a = a;
    a = same;
    a = same.get();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(a->refCount(), 2);
}

TEST_F(ObjectTest, AssignmentTakesTheNewObjectBeforeDroppingTheOld)
{
    // The old object is the only holder of the new one: dropping it first
    // would destroy the new object before it is taken (AddressSanitizer
    // reports the use after free).
    class Holder : public Object {
    public:
        Ref<Logged> m_inner;
    };
    Ref<Holder> holder = create<Holder>();
    holder->m_inner = create<Logged>(5);
    Ref<Object> r = holder;
    holder = nullptr;
    // The raw pointer adds no count of its own. Only the holder keeps the inner object alive, and
    // this assignment drops the holder's last reference.
    r = static_cast<Holder*>(r.get())->m_inner.get();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(r->refCount(), 1);
    r = nullptr;
    EXPECT_EQ(m_log, std::vector<int>({ 5 }));
}

// C++ destroys members in reverse order of declaration, so reordering the fields of such a class
// changes the order in which its objects die.
TEST_F(ObjectTest, MembersAreReleasedInReverseDeclarationOrder)
{
    Ref<Owner> owner = create<Owner>();
    owner->m_first = create<Logged>(1);
    owner->m_second = create<Logged>(2);
    owner->m_third = create<Logged>(3);
    owner = nullptr;
    EXPECT_EQ(m_log, std::vector<int>({ 3, 2, 1 }));
}

// Sharing the array does not share out its elements: they die together when the last handle goes,
// index 3 first and index 0 last.
TEST_F(ObjectTest, ReferenceArraysDropTheirElementsLastToFirst)
{
    RefArray<Logged> array = allocRefs<Logged>(4);
    ASSERT_EQ(array.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(array[i], nullptr);
        array[i] = create<Logged>(i);
    }
    RefArray<Logged> copy = array;
    array = RefArray<Logged>();
    EXPECT_TRUE(m_log.empty()); // the copy still holds it
    copy = RefArray<Logged>();
    EXPECT_EQ(m_log, std::vector<int>({ 3, 2, 1, 0 }));
}

} // namespace
