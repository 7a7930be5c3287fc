#pragma once
// Readable C++ type names for messages ("Button", "hr::BoxCollider").

#include <string>
#include <typeinfo>

namespace hr {

std::string DemangledName(const std::type_info &type);

template <class T> std::string TypeName() { return DemangledName(typeid(T)); }

} // namespace hr
