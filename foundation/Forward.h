// The shared layer's classes by name, for headers that only pass them along.
#pragma once

namespace diradev {

class IConfig;
class IListenerManager;
class IStringHash;
class IStringList;
class TConfig;
class TConfigGameFacts;
class TObject;
class TPlaceableForm;
struct TScreenSize;
class TtavXMLAttribute;
class TtavXMLNode;
class TtavXMLTree;
class TtavXMLValue;

} // namespace diradev
