/*
 * Binds the element names used in data files to the C++ types built for them, and forwards
 * creation requests to the lookup shared with the other factories. The registration routine only
 * fills the table it is given; both create overloads hold no state of their own and pass their
 * arguments on unchanged. A new built-in type therefore touches its include, its registration line
 * and the name list in the header, while the creation code stays as it is.
 */
#include "engine/xml/VOFactory.h"

#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"

// The built-in types' headers. Each line is enabled when its type is built; the lines are
// kept apart so that types built at the same time merge without touching each other's lines.

#include "engine/vo/VImgButton.h"

#include "engine/ivo/VListButton.h"

#include "engine/vo/VButton.h"

#include "engine/vo/VSlider.h"

#include "engine/vo/VCheckBox.h"

#include "engine/vo/VImage.h"

#include "engine/vo/VOList.h"

#include "engine/vo/VOString.h"

#include "engine/vo/VOAnimation.h"

#include "engine/vo/VOInt.h"

#include "engine/vo/VOIntTimer.h"

#include "engine/vo/VRect.h"

#include "engine/vo/VOText.h"

#include "engine/vo/VOLocaleString.h"

#include "engine/vo/VOLocaleText.h"

#include "engine/vo/VAnimatedButton.h"

#include "engine/vo/VTileGrid.h"

#include "engine/vo/VTiledButton.h"

#include "engine/vo/VTiledFrame.h"

#include "engine/vo/VOAnimationList.h"

#include "engine/ivo/VStateImage.h"

#include "engine/vo/VProgressBar.h"

#include "engine/ivo/VOEditBox.h"

#include "engine/vo/VOParticles.h"

#include "engine/ivo/VRadioList.h"

#include "engine/ivo/VColorStateImage.h"

namespace kq::xml {

// The built-in names, in the order of BUILTIN_NAMES; each line is enabled with its type's
// header above.
void VOFactory::registerBuiltins(Registry& table) {
    (void)table;

    // The string is what data files refer to, so changing it breaks the files that use it, while
    // the class behind it can be swapped freely. Names and classes do not always match: "button"
    // makes a VImgButton, and the class called VButton is registered as "rectbutton".
    table.add("button", VOFactory::Registry::creatorOf<kq::vo::VImgButton>());

    table.add("listbutton", VOFactory::Registry::creatorOf<kq::ivo::VListButton>());

    table.add("rectbutton", VOFactory::Registry::creatorOf<kq::vo::VButton>());

    table.add("slider", VOFactory::Registry::creatorOf<kq::vo::VSlider>());

    table.add("checkbox", VOFactory::Registry::creatorOf<kq::vo::VCheckBox>());

    table.add("image", VOFactory::Registry::creatorOf<kq::vo::VImage>());

    table.add("list", VOFactory::Registry::creatorOf<kq::vo::VOList>());

    table.add("string", VOFactory::Registry::creatorOf<kq::vo::VOString>());

    table.add("animation", VOFactory::Registry::creatorOf<kq::vo::VOAnimation>());

    table.add("int", VOFactory::Registry::creatorOf<kq::vo::VOInt>());

    // "timer" is tied to VOIntTimer, a separate type from the VOInt that "int" makes.
    table.add("timer", VOFactory::Registry::creatorOf<kq::vo::VOIntTimer>());

    table.add("rect", VOFactory::Registry::creatorOf<kq::vo::VRect>());

    table.add("text", VOFactory::Registry::creatorOf<kq::vo::VOText>());

    table.add("localestring", VOFactory::Registry::creatorOf<kq::vo::VOLocaleString>());

    table.add("localetext", VOFactory::Registry::creatorOf<kq::vo::VOLocaleText>());

    table.add("animatedbutton", VOFactory::Registry::creatorOf<kq::vo::VAnimatedButton>());

    table.add("tiles", VOFactory::Registry::creatorOf<kq::vo::VTileGrid>());

    table.add("tiledbutton", VOFactory::Registry::creatorOf<kq::vo::VTiledButton>());

    table.add("tiledframe", VOFactory::Registry::creatorOf<kq::vo::VTiledFrame>());

    // Easily confused with "animation" above: that name makes a single VOAnimation, this one a
    // VOAnimationList.
    table.add("animator", VOFactory::Registry::creatorOf<kq::vo::VOAnimationList>());

    table.add("stateimage", VOFactory::Registry::creatorOf<kq::ivo::VStateImage>());

    table.add("progressrect", VOFactory::Registry::creatorOf<kq::vo::VProgressBar>());

    // Types come from both kq::vo and kq::ivo, so the namespace has to be checked when a line is
    // copied for a new type.
    table.add("editbox", VOFactory::Registry::creatorOf<kq::ivo::VOEditBox>());

    table.add("particles", VOFactory::Registry::creatorOf<kq::vo::VOParticles>());

    table.add("radio", VOFactory::Registry::creatorOf<kq::ivo::VRadioList>());

    table.add("colorstateimage", VOFactory::Registry::creatorOf<kq::ivo::VColorStateImage>());
}

// The override lets code that holds only an IVOFactory reach the same table as direct users of
// this class. The names differ only in case: lower-case create is the member called on an object,
// upper-case Create the inherited lookup that does the work.
VOFactory::VObjectPtr VOFactory::create(std::string_view tag, const Attributes& a, const DataResPtr& res) {
    return Create(tag, a, res);
}

// This overload takes no tag and leaves the choice of type to the inherited Create. It is not an
// override, so it has to be called through VOFactory itself.
VOFactory::VObjectPtr VOFactory::create(const Attributes& a, const DataResPtr& res) { return Create(a, res); }

}  // namespace kq::xml
