#include "game/Elements.h"

#include "engine/xml/VOFactory.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace game::vn {

void registerElements() {
    using kq::xml::VOFactory;
    // The built-in names first, so that their one-time registration cannot come later and
    // replace a club kind of the same name.
    VOFactory::Init();
    VOFactory::add<vo::Scene>("scene");
    VOFactory::add<vo::Service>("service");
    VOFactory::add<vo::Client>("client");
    VOFactory::add<srv::Line>("line");
    VOFactory::add<vo::Hud>("hud");
    VOFactory::add<srv::Guard>("guard");
    VOFactory::add<srv::Cashdesk>("cashdesk");
}

}  // namespace game::vn
