#include "game/Elements.h"

#include "engine/xml/VOFactory.h"
#include "game/screen/Awards.h"
#include "game/srv/AHockey.h"
#include "game/srv/Bar.h"
#include "game/srv/Cafe.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Concert.h"
#include "game/srv/Darts.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/srv/MGolf.h"
#include "game/srv/Rent.h"
#include "game/srv/StageLight.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/Tipsboy.h"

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
    VOFactory::add<srv::Bar>("bar");
    VOFactory::add<srv::Rent>("rent");
    VOFactory::add<srv::DrinkMachine>("drinks");
    VOFactory::add<srv::AHockey>("ahockey");
    VOFactory::add<srv::Cafe>("cafe");
    VOFactory::add<srv::Darts>("darts");
    VOFactory::add<srv::MGolf>("mgolf");
    VOFactory::add<srv::Concert>("concert");
    VOFactory::add<srv::StageLight>("stagelight");
    VOFactory::add<vo::Tipsboy>("tipsboy");
    // The trophy cabinet's buttons (their card fades in under the pointer).
    VOFactory::add<screen::Awards::VListButton0>("awardbutton");
}

}  // namespace game::vn
