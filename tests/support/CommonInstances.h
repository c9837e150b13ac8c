#pragma once
// Uses of the standard library's and GoogleTest's templates that most test files instantiate
// (checks of numbers, strings and vectors, their printing, vectors, maps and sets of the plain
// types). Only the tests' precompiled headers include this file: the instances are made once,
// when the header is built, and compiled once, into its object, instead of again in every test
// executable. Nothing calls these functions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace qm::test::instances {

/// The checks EXPECT_EQ, EXPECT_NE, EXPECT_LT, EXPECT_LE, EXPECT_GT and EXPECT_GE make of a and b,
/// and the printing of both values.
template <class A, class B>
void compareAll(const A& a, const B& b) {
    (void)::testing::internal::EqHelper::Compare("a", "b", a, b);
    (void)::testing::internal::CmpHelperNE("a", "b", a, b);
    (void)::testing::internal::CmpHelperLT("a", "b", a, b);
    (void)::testing::internal::CmpHelperLE("a", "b", a, b);
    (void)::testing::internal::CmpHelperGT("a", "b", a, b);
    (void)::testing::internal::CmpHelperGE("a", "b", a, b);
    (void)::testing::PrintToString(a);
    (void)::testing::PrintToString(b);
}

/// EXPECT_EQ of a string against a literal of N - 1 characters.
template <std::size_t N>
void compareStringLiteral(const std::string& s) {
    static constexpr char literal[N] = {};
    (void)::testing::internal::EqHelper::Compare("a", "b", s, literal);
}
/// The same for literals of up to 31 characters.
template <std::size_t... N>
void compareStringLiterals(const std::string& s, std::index_sequence<N...>) {
    (..., compareStringLiteral<N + 1>(s));
}

/// The usual operations on a vector of T.
template <class T>
void useVector(T value) {
    std::vector<T> v{value, value};
    v.push_back(value);
    v.push_back(std::move(value));
    v.emplace_back(v.front());
    v.insert(v.end(), v.begin(), v.end());
    std::vector<T> copy(v);
    copy = v;
    v.erase(v.begin());
    v.resize(1);
}

/// The usual operations on a vector of T, and EXPECT_EQ of two of them.
template <class T>
void useComparedVector(T value) {
    useVector(value);
    const std::vector<T> v{value};
    (void)::testing::internal::EqHelper::Compare("a", "b", v, v);
}

/// The usual operations on a map of K to V.
template <class K, class V>
void useMap(K key, V value) {
    std::map<K, V> m{{key, value}};
    m[key] = value;
    m[std::move(key)] = value;
    m.emplace(m.begin()->first, value);
    m.insert_or_assign(m.begin()->first, value);
    (void)m.find(m.begin()->first);
    (void)m.count(m.begin()->first);
    (void)m.at(m.begin()->first);
    std::map<K, V> copy(m);
    copy = m;
    m.erase(m.begin()->first);
}

/// The usual operations on a set of T.
template <class T>
void useSet(T value) {
    std::set<T> s{value};
    s.insert(value);
    s.insert(std::move(value));
    s.emplace(*s.begin());
    (void)s.count(*s.begin());
    (void)s.find(*s.begin());
    std::set<T> copy(s);
    copy = s;
    s.erase(*s.begin());
}

inline void instantiateCommon() {
    const std::string text;
    const char* chars = "";
    compareAll(0, 0);
    compareAll(0u, 0u);
    compareAll(std::size_t{0}, std::size_t{0});
    compareAll(std::size_t{0}, 0);
    compareAll(std::size_t{0}, 0u);
    compareAll(0, std::size_t{0});
    compareAll(0.0, 0.0);
    compareAll(0.0f, 0.0f);
    compareAll(0.0, 0);
    compareAll(std::int64_t{0}, std::int64_t{0});
    compareAll(std::int64_t{0}, 0);
    compareAll(static_cast<unsigned char>(0), 0);
    compareAll(text, text);
    compareAll(text, chars);
    (void)::testing::internal::EqHelper::Compare("a", "b", true, true);
    (void)::testing::internal::EqHelper::Compare("a", "b", false, true);
    (void)::testing::internal::CmpHelperFloatingPointEQ<float>("a", "b", 0.0f, 0.0f);
    (void)::testing::internal::CmpHelperFloatingPointEQ<double>("a", "b", 0.0, 0.0);
    (void)::testing::PrintToString(nullptr);
    (void)::testing::PrintToString(chars);
    compareStringLiterals(text, std::make_index_sequence<32>());
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    result << text << chars << 0 << "." << std::size_t{0};
    ::testing::Message message;
    message << text << chars << 0 << 0u << std::size_t{0} << 0.0;

    useComparedVector(0);
    useComparedVector(0u);
    useComparedVector(0.0);
    useComparedVector(std::string());
    useVector(std::function<void()>());
    useVector(std::pair<int, int>());
    useVector(std::pair<std::string, std::string>());
    std::vector<bool> flags{true};
    flags.push_back(false);
    (void)::testing::PrintToString(flags);
    useMap(0, 0);
    useMap(0, std::string());
    useMap(std::string(), 0);
    useMap(std::string(), std::string());
    useSet(0);
    useSet(std::string());
}

}  // namespace qm::test::instances
