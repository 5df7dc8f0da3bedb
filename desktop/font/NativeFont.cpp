#include "desktop/font/NativeFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/util/Numbers.h"

namespace kq::desktop::font {

namespace {

// FreeType's library object may not be used from two threads at once when faces are opened
// or closed, so those go through this one lock. The library lives as long as the process:
// cairo keeps faces in its caches and closes them late.
struct FreeType {
    std::mutex mutex;
    FT_Library library = nullptr;
    FT_Error initError = 0;
    FreeType() { initError = FT_Init_FreeType(&library); }
};

FreeType& freeType() {
    static FreeType* ft = new FreeType();  // never destroyed: see above
    return *ft;
}

std::string ftError(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text != nullptr ? std::string(text) : "FreeType error " + std::to_string(error);
}

// What a cairo face keeps alive: its FreeType face and the bytes that face reads from.
struct FaceHold {
    FT_Face face = nullptr;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

cairo_user_data_key_t kFaceHoldKey;

void releaseFaceHold(void* data) {
    auto* hold = static_cast<FaceHold*>(data);
    {
        auto& ft = freeType();
        std::lock_guard lock(ft.mutex);
        FT_Done_Face(hold->face);
    }
    delete hold;
}

}  // namespace

// One typeface: where its bytes come from and its cairo faces, plain and bold, each over a
// FreeType face of its own (cairo shares the style settings of faces made from one FreeType
// face, so the bold one needs its own).
class NativeFont::Typeface {
public:
    Typeface(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string path, long index)
        : bytes_(std::move(bytes)), path_(std::move(path)), index_(index) {}
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    ~Typeface() {
        for (auto* face : faces_) {
            if (face != nullptr) {
                cairo_font_face_destroy(face);
            }
        }
    }

    // The face of the style, made on first use; null (and the reason thrown) when the source
    // is no font.
    cairo_font_face_t* face(bool bold) {
        std::lock_guard lock(mutex_);
        auto*& slot = faces_[bold ? 1 : 0];
        if (slot == nullptr) {
            slot = open(bold);
        }
        return slot;
    }

    const std::string& family() const { return family_; }

private:
    cairo_font_face_t* open(bool bold) {
        auto& ft = freeType();
        FT_Face face = nullptr;
        {
            std::lock_guard lock(ft.mutex);
            if (ft.library == nullptr) {
                throw kq::core::Exception("no font library: " + ftError(ft.initError));
            }
            const FT_Error error =
                bytes_ ? FT_New_Memory_Face(ft.library, bytes_->data(),
                                            static_cast<FT_Long>(bytes_->size()), index_, &face)
                       : FT_New_Face(ft.library, path_.c_str(), index_, &face);
            if (error != 0) {
                throw kq::core::Exception("not a font: " + ftError(error));
            }
        }
        if (family_.empty() && face->family_name != nullptr) {
            family_ = face->family_name;
        }
        auto* hold = new FaceHold{face, bytes_};
        cairo_font_face_t* cface = cairo_ft_font_face_create_for_ft_face(face, 0);
        if (cairo_font_face_set_user_data(cface, &kFaceHoldKey, hold, releaseFaceHold) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(cface);
            releaseFaceHold(hold);
            throw kq::core::Exception("cairo can't use the font");
        }
        if (bold) {
            cairo_ft_font_face_set_synthesize(cface, CAIRO_FT_SYNTHESIZE_BOLD);
        }
        return cface;
    }

    std::mutex mutex_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::string path_;
    long index_ = 0;
    std::string family_;
    cairo_font_face_t* faces_[2] = {nullptr, nullptr};
};

NativeFont NativeFont::fromData(std::vector<uint8_t> bytes) {
    auto face = std::make_shared<Typeface>(
        std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), std::string(), 0);
    face->face(false);  // throws when the bytes are no font
    return NativeFont(std::move(face), 1.0f, false);
}

NativeFont NativeFont::decode(const std::string& name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr) {
        // Not fontconfig's name syntax ("sans-serif" reads as family "sans", size "serif"):
        // the whole text is the family.
        pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    }
    double size = 12.0;
    if (FcPatternGetDouble(pattern, FC_SIZE, 0, &size) != FcResultMatch &&
        FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &size) != FcResultMatch) {
        size = 12.0;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    int index = 0;
    FcBool embolden = FcFalse;
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        FcPatternDestroy(match);
    }
    if (path.empty()) {
        kq::core::Log::error("NativeFont", "no installed font for " + name);
        return NativeFont();
    }
    auto face = std::make_shared<Typeface>(nullptr, path, index);
    try {
        face->face(false);
    } catch (const kq::core::Exception& e) {
        kq::core::Log::error("NativeFont", std::string("can't open ") + path + ": " + e.what());
        return NativeFont();
    }
    return NativeFont(std::move(face), static_cast<float>(size), embolden == FcTrue);
}

NativeFont NativeFont::defaultFont() { return decode(""); }

NativeFont NativeFont::deriveSize(float size) const { return NativeFont(face_, size, bold_); }

NativeFont NativeFont::deriveBold() const { return NativeFont(face_, size_, true); }

int NativeFont::getSize() const { return util::Numbers::toInt(std::floor(size_ + 0.5)); }

std::string NativeFont::getFamily() const { return face_ ? face_->family() : std::string(); }

cairo_font_face_t* NativeFont::face() const {
    if (!face_) {
        return nullptr;
    }
    try {
        return face_->face(bold_);
    } catch (const kq::core::Exception& e) {
        kq::core::Log::error("NativeFont", e);
        return nullptr;
    }
}

core::Graphics::Font NativeFont::toGraphics() const {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, size_, size_);
    return core::Graphics::Font(face(), m);
}

cairo_scaled_font_t* NativeFont::createScaled(bool antialias, bool hintMetrics) const {
    cairo_font_face_t* f = face();
    if (f == nullptr) {
        return nullptr;
    }
    cairo_matrix_t fm;
    cairo_matrix_init_scale(&fm, size_, size_);
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options,
                                        hintMetrics ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(f, &fm, &ctm, options);
    cairo_font_options_destroy(options);
    return scaled;
}

}  // namespace kq::desktop::font
