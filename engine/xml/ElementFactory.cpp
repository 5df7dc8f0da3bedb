/*
 * Resolves a reference name or a record to a registered type and builds the object. The overloads
 * chain: the name finds a record in the scope, the record's "class" gives the tag, and the tag
 * picks the creator, so a gap at any step yields null.
 */
#include "engine/xml/ElementFactory.h"

#include <mutex>

#include "engine/core/Object.h"
#include "engine/engine/DataRes.h"
#include "engine/vo/VObject.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/TaskFactory.h"
#include "engine/xml/VOFactory.h"

namespace kq::xml {

template <class Factory, class Base>
typename ElementFactory<Factory, Base>::Registry& ElementFactory<Factory, Base>::registry() {
    // One table exists per instantiation, so visual objects and tasks may use the same name
    // without clashing.
    static Registry table;
    static std::once_flag builtins;
    // The table is passed in because registering through add() here would re-enter this call_once
    // and deadlock. If registration throws, the next call runs it again.
    std::call_once(builtins, [] { Factory::registerBuiltins(table); });
    return table;
}

template <class Factory, class Base>
typename ElementFactory<Factory, Base>::Ptr ElementFactory<Factory, Base>::Create(std::string_view tag,
                                                                                 const Attributes& a,
                                                                                 const DataResPtr& res) {
    return registry().create(tag, a, res, Factory::SOURCE);
}

template <class Factory, class Base>
typename ElementFactory<Factory, Base>::Ptr ElementFactory<Factory, Base>::Create(const Attributes& a,
                                                                                 const DataResPtr& res) {
    const auto type = a.getValue("class");
    if (!type) return nullptr;
    return Create(*type, a, res);
}

template <class Factory, class Base>
typename ElementFactory<Factory, Base>::Ptr ElementFactory<Factory, Base>::Create(std::string_view name,
                                                                                 const DataResPtr& res) {
    if (!res) return nullptr;
    const auto definition = res->getRefData(std::string(name));
    if (!definition) return nullptr;
    return Create(*definition, res);
}

// The member definitions are in this source file, so a factory not instantiated here would fail to
// link.
template class ElementFactory<VOFactory, kq::vo::VObject>;
template class ElementFactory<TaskFactory, kq::core::Object>;

}  // namespace kq::xml
