// Field reflection: both declaration forms, order, constness, private members and
// the derived-class rules.
#include "platform/core/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace reflect_test {

// Checks that engine::ForEachField hands a visitor the declared fields by name and by reference,
// and that engine::IsReflected is false for a type with no declaration of its own. The sample
// types cover the declaration forms: RUNNER_REFLECT at namespace scope for public members,
// RUNNER_FIELDS inside a class for private or protected ones, and RUNNER_FIELDS_WITH_BASE for a
// derived class. The tests walk them either with Seen, which records what arrives, or with lambdas
// that write through the reference and then check the object.
struct Row {
    int id = 0;
    std::string name;
    float level = 0;
    std::vector<int> skills;
};
RUNNER_REFLECT(Row, id, name, level, skills);

// Fields in a private section, the engine's trailing-underscore style.
class Mover {
  public:
    float Speed() const { return speed_; }

  private:
    // speed_ and target_ reach a visitor as "speed" and "target"; lane has no trailing underscore
    // and keeps its name.
    RUNNER_FIELDS(speed_, lane, target_);
    float speed_ = 8.0f;
    int lane = 1;
    std::string target_ = "Player";
};

class SilentMover : public Mover {};

// Abstract classes declare fields too (a frame base with its serialized fields).
class AbstractFrame {
  public:
    virtual ~AbstractFrame() = default;
    virtual void Show() = 0;

  protected:
    RUNNER_FIELDS(title);
    std::string title;
};

class TurboMover : public Mover {
    // Naming Mover here puts its three fields ahead of boost_, so a visit gives speed, lane,
    // target, boost.
    RUNNER_FIELDS_WITH_BASE(Mover, boost_);
    float boost_ = 2.0f;
};

struct Outer {
    struct Inner {
        int a = 0;
    };
};
RUNNER_REFLECT(Outer::Inner, a);

struct Plain {
    int a = 0;
};

// Collects names, and whether each member arrived const.
struct Seen {
    std::vector<std::string> names;
    std::vector<bool> constness;
    // M is deduced from the argument, so a member of a const object gives a const M. A const M&
    // parameter would hide that difference.
    template <class M>
    void operator()(std::string_view name, M&) {
        names.emplace_back(name);
        constness.push_back(std::is_const_v<M>);
    }
};

}  // namespace reflect_test

namespace {

using namespace reflect_test;

// The const Row& case shows that the trait looks through const and references.
static_assert(engine::IsReflected<Row> && engine::IsReflected<const Row&>);
static_assert(engine::IsReflected<Mover> && engine::IsReflected<TurboMover> &&
              engine::IsReflected<Outer::Inner>);
// A derived class does not inherit its base's declaration, and undeclared types are not reflected.
static_assert(!engine::IsReflected<SilentMover> && !engine::IsReflected<Plain> && !engine::IsReflected<int>);

TEST(Reflect, VisitsFieldsInDeclarationOrderWithConstnessOfTheObject) {
    Row row;
    Seen seen;
    engine::ForEachField(row, seen);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"id", "name", "level", "skills"}));
    EXPECT_EQ(seen.constness, (std::vector<bool>(4, false)));

    const Row& constRow = row;
    Seen seenConst;
    engine::ForEachField(constRow, seenConst);
    EXPECT_EQ(seenConst.names, seen.names);
    EXPECT_EQ(seenConst.constness, (std::vector<bool>(4, true)));
}

TEST(Reflect, VisitorReceivesTheMembersThemselves) {
    Row row;
    engine::ForEachField(row, [](std::string_view name, auto& member) {
        using M = std::remove_reference_t<decltype(member)>;
        // The lambda is instantiated once per member type, so these branches must be if constexpr:
        // push_back on an int would not compile. level is a float, matches none of them and keeps
        // its value.
        if constexpr (std::is_same_v<M, int>) member = 42;
        if constexpr (std::is_same_v<M, std::string>) member = std::string(name);
        if constexpr (std::is_same_v<M, std::vector<int>>) member.push_back(7);
    });
    EXPECT_EQ(row.id, 42);
    EXPECT_EQ(row.name, "name");
    EXPECT_EQ(row.skills, std::vector<int>{7});
}

TEST(Reflect, PrivateFieldsAreVisitedWithoutTheTrailingUnderscore) {
    Mover mover;
    Seen seen;
    engine::ForEachField(mover, seen);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"speed", "lane", "target"}));

    engine::ForEachField(mover, [](std::string_view name, auto& member) {
        // The type test runs at compile time and keeps the assignment out of the int and string
        // instantiations; the name is only known at run time and needs a plain if.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(member)>, float>) {
            if (name == "speed") member = 12.5f;
        }
    });
    EXPECT_EQ(mover.Speed(), 12.5f);
}

TEST(Reflect, WithBaseVisitsTheBaseFieldsFirst) {
    TurboMover turbo;
    Seen seen;
    engine::ForEachField(turbo, seen);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"speed", "lane", "target", "boost"}));

    const TurboMover& constTurbo = turbo;
    Seen seenConst;
    engine::ForEachField(constTurbo, seenConst);
    EXPECT_EQ(seenConst.constness, (std::vector<bool>(4, true)));
}

TEST(Reflect, WorksForNestedTypesAndAtCompileTime) {
    Outer::Inner inner;
    engine::ForEachField(inner, [](std::string_view, int& a) { a = 3; });
    EXPECT_EQ(inner.a, 3);

    // constexpr forces the whole visit to run in the compiler. The value 5 plus the one-character
    // name "a" gives 6.
    constexpr int sum = [] {
        Outer::Inner v;
        v.a = 5;
        int total = 0;
        engine::ForEachField(
            v, [&](std::string_view name, int& a) { total += a + static_cast<int>(name.size()); });
        return total;
    }();
    static_assert(sum == 6);
}

}  // namespace
