/*
 * Holds the parts of the bag that need the complete AMF and expression types, which the header
 * only declares. Readers pass each member through presentMember, convert it and emplace the
 * result; the typed getters later fetch it through get, which demands exactly the stored type.
 */
#include "core/props/PropertyBag.h"

#include "core/amf/Amf.h"
#include "core/expr/ExpressionTree.h"

#include <stdexcept>

core::FieldValue& PropertyBag::at(Field field) {
    // Unlike operator[], a failed look-up here leaves the bag unchanged.
    const iterator it = find(field);
    if (it == end()) throw std::out_of_range("PropertyBag::at: no such field");
    return it->second;
}

const core::FieldValue& PropertyBag::at(Field field) const {
    const const_iterator it = find(field);
    if (it == end()) throw std::out_of_range("PropertyBag::at: no such field");
    return it->second;
}

const std::string& PropertyBag::getString(Field field) const {
    return get<std::string>(field);
}

int PropertyBag::getInt(Field field) const {
    return get<int>(field);
}

double PropertyBag::getDouble(Field field) const {
    return get<double>(field);
}

bool PropertyBag::getBool(Field field) const {
    return get<bool>(field);
}

const ExpressionTree& PropertyBag::getExpression(Field field) const {
    // For an absent field get builds a static empty tree, so ExpressionTree must be a complete
    // type here.
    return get<ExpressionTree>(field);
}

// Assignment through operator[] overwrites a present value of whatever type, whereas the read
// helpers keep the first one.
void PropertyBag::setInt(Field field, const int& value) {
    (*this)[field] = value;
}

const core::Amf* PropertyBag::presentMember(const core::Amf& element, const char* key) {
    const core::Amf* member = key ? element.find(key) : &element;
    // A missing, undefined or null member ends up as an absent field, so its getter later returns
    // the default instead of throwing.
    if (!member || member->isUndefined() || member->isNull()) return nullptr;
    return member;
}

void PropertyBag::readInt(PropertyBag& bag, const core::Amf& element, Field field, const char* key) {
    // The type stored is the one the conversion returns. Were it to differ from the getter's type,
    // the read would succeed and getInt would throw later.
    if (const core::Amf* member = presentMember(element, key)) bag.emplace(field, member->toInt());
}

void PropertyBag::readDouble(PropertyBag& bag, const core::Amf& element, Field field, const char* key) {
    if (const core::Amf* member = presentMember(element, key)) bag.emplace(field, member->toServerDouble());
}

void PropertyBag::readBool(PropertyBag& bag, const core::Amf& element, Field field, const char* key) {
    if (const core::Amf* member = presentMember(element, key)) bag.emplace(field, member->toBool());
}

void PropertyBag::readString(PropertyBag& bag, const core::Amf& element, Field field, const char* key) {
    if (const core::Amf* member = presentMember(element, key)) bag.emplace(field, member->toString());
}

void PropertyBag::readExpression(PropertyBag& bag, const core::Amf& element, Field field, const char* key) {
    // The tree is built before emplace looks for the field, so a repeated field costs a conversion
    // whose result is dropped.
    if (const core::Amf* member = presentMember(element, key)) bag.emplace(field, ExpressionTree(*member));
}

void PropertyBag::readAmf(PropertyBag& bag, const core::Amf& element, Field field, const char* key) {
    if (const core::Amf* member = presentMember(element, key)) bag.emplace(field, core::Amf(*member));
}
