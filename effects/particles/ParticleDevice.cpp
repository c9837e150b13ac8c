/*
 * Carries out the particle library's device calls with OpenGL shaders and the engine's own texture
 * and GL state objects. The factory methods give the base device GL-backed atlases, buffers,
 * shaders and techniques, and a technique finds its two shaders by index in the device's lists.
 * saveState records the GL state that restoreState later replays, so the two must come as a pair
 * around the drawing. Texture and wrap choices go through a stage table shared by all devices, and
 * each atlas remembers the wrap modes last sent for it, which spares repeated GL calls. Without
 * the GL 2 entry points the shader and attribute steps do nothing.
 */
#include "effects/particles/ParticleDevice.h"

#include <algorithm>

#include "effects/particles/MagicEmitter.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace {

constexpr const char* kAtlasFolder = "static/data/particles/";
int g_wrapParameterCount = 0;

// One table for the whole process, built on first use. Its entries outlive a batch and a device,
// and stay until resetTextureStages overwrites them.
std::array<MP_Device_WRAP::StageEntry, MP_Device_WRAP::kStageCount>& stageTable() {
    static std::array<MP_Device_WRAP::StageEntry, MP_Device_WRAP::kStageCount> table;
    return table;
}

/// Shader and program calls need the GL 2 entry points, looked up once a context exists.
bool glReady() {
    return qmgl::glCreateShader != nullptr;
}

void texParameter(GLenum name, GLint value) {
    glTexParameteri(GL_TEXTURE_2D, name, value);
    // Only wrap modes are counted, so the counter shows whether repeated settings were left out.
    // restoreState calls glTexParameteri directly and stays out of the count.
    if (name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T) ++g_wrapParameterCount;
}

std::string digit(int i) {
    return std::string(1, static_cast<char>('0' + i % 10));
}

// Names the shader variable for a stage argument: 0 is the result of the stage before, 1 the
// vertex colour, and any other value the texel of this stage.
const char* sourceOf(int argument) {
    switch (argument) {
        case 0:
            return "color";
        case 1:
            return "colorVarying";
        default:
            return "colorTex";
    }
}

// Writes one stage operation on the components named by part, which is empty for all four, or
// ".xyz" or ".w". Op 4 with ".w" gives "color.w = arg1.w * arg2.w;" and then "color.w = color.w +
// color.w;", a product doubled. Anything outside 0 to 4 multiplies the product by four.
void operationLines(std::string& out, int op, const std::string& part) {
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    const std::string c = "color" + part, a1 = "arg1" + part, a2 = "arg2" + part;
    switch (op) {
        case 0:
            line(c + " = " + a1 + ";");
            break;
        case 1:
            line(c + " = " + a1 + " + " + a2 + ";");
            break;
        case 2:
            line(c + " = " + a1 + " - " + a2 + ";");
            break;
        case 3:
            line(c + " = " + a1 + " * " + a2 + ";");
            break;
        case 4:
            line(c + " = " + a1 + " * " + a2 + ";");
            line(c + " = " + c + " + " + c + ";");
            break;
        default:
            line(c + " = " + a1 + " * " + a2 + ";");
            line(c + " = " + c + " * 4.0;");
            break;
    }
}

// Without GL the id passed in stays as it was. The text only has to live through the call, since
// glShaderSource copies it; the null length means that it ends at its terminating zero.
void compileShader(unsigned int& shader, GLenum kind, const std::string& text) {
    if (!glReady()) return;
    shader = qmgl::glCreateShader(kind);
    const GLchar* source = text.c_str();
    qmgl::glShaderSource(shader, 1, &source, nullptr);
    qmgl::glCompileShader(shader);
    cocos2d::CCGLState::getInstance().checkShaderStatus(shader, GL_COMPILE_STATUS);
}

void deleteShader(unsigned int shader) {
    // Id 0 means that nothing was compiled. The entry point is checked too, because a shader
    // object can be destroyed without GL ever having been set up.
    if (shader != 0 && qmgl::glDeleteShader) qmgl::glDeleteShader(shader);
}

}  // namespace

// ---- shader texts ---------------------------------------------------------------------------------

namespace particles {

// Every index but 0 and 1 clamps, including -1, the mark for "not set"; setTexture filters that
// mark out before it calls this.
int glWrapOf(int wrapIndex) {
    switch (wrapIndex) {
        case 0:
            return GL_REPEAT;
        case 1:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_CLAMP_TO_EDGE;
    }
}

// The attribute and uniform names written here are the ones MP_TECHNIQUE_WRAP::link looks up, and
// the varyings must match those of pixelShaderText, so a name has to change in all of these places
// together.
std::string vertexShaderText(const MP_VertexFormat& format) {
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    const bool colour = format.hasColor();
    // A negative count is taken as no texture sets.
    const int sets = std::max(0, format.textureSets);
    line("attribute vec2 position;");
    if (colour) line("attribute vec4 color;");
    for (int i = 0; i < sets; ++i) line("attribute vec2 inputTextureCoordinate" + digit(i) + ";");
    line("uniform mat4 ModelViewProjectionMatrix;");
    if (colour) line("varying vec4 colorVarying;");
    for (int i = 0; i < sets; ++i) line("varying vec2 textureCoordinate" + digit(i) + ";");
    line("void main()");
    line("{");
    line("gl_Position = ModelViewProjectionMatrix * vec4(position, 0.0, 1.0);");
    if (colour) line("colorVarying = color;");
    for (int i = 0; i < sets; ++i)
        line("textureCoordinate" + digit(i) + " = inputTextureCoordinate" + digit(i) + ";");
    line("}");
    return out;
}

// Writes the texture stages as shader code. Each stage loads arg1 and, where its operation needs
// it, arg2, and puts the result into "color", which the next stage can read as argument 0; after
// the last stage it becomes the pixel.
std::string pixelShaderText(const MP_Material& material) {
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    const bool colour = material.format.hasColor();
    const int count = std::max(0, material.textureCount);
    line("#ifdef GL_ES");
    line("// define default precision for float, vec, mat.");
    line("precision lowp float;");
    line("#endif");
    if (colour) line("varying vec4 colorVarying;");
    line("#ifdef GL_ES");
    for (int i = 0; i < count; ++i) line("varying lowp vec2 textureCoordinate" + digit(i) + ";");
    line("#else");
    for (int i = 0; i < count; ++i) line("varying vec2 textureCoordinate" + digit(i) + ";");
    line("#endif");
    for (int i = 0; i < count; ++i) line("uniform sampler2D texture" + digit(i) + ";");
    line("void main()");
    line("{");
    // With no texture there is no stage to run, and the vertex colour is the pixel.
    if (count == 0) {
        line("gl_FragColor = colorVarying;");
    } else {
        line("vec4 color;");
        line("vec4 arg1;");
        line("vec4 arg2;");
        line("vec4 colorTex;");
        for (int i = 0; i < count; ++i) {
            // textureCount may exceed the list of stages; those that are not described use a
            // default MP_TextureStage.
            const MP_TextureStage stage = static_cast<std::size_t>(i) < material.stages.size()
                                              ? material.stages[static_cast<std::size_t>(i)]
                                              : MP_TextureStage();
            const auto isTex = [](int argument) { return argument != 0 && argument != 1; };
            line("");
            // The texture is sampled only if an argument that counts refers to it. Operation 0
            // just copies arg1, so a second argument matters only when its operation is not 0:
            // colorOp 0 with colorArg2 2 causes no fetch by itself.
            if (isTex(stage.colorArg1) || isTex(stage.alphaArg1) ||
                (stage.colorOp != 0 && isTex(stage.colorArg2)) ||
                (stage.alphaOp != 0 && isTex(stage.alphaArg2)))
                line("colorTex = texture2D(texture" + digit(i) + ", textureCoordinate" + digit(i) + ");");
            const std::string c1 = sourceOf(stage.colorArg1), a1 = sourceOf(stage.alphaArg1);
            // When colour and alpha read the same source, one assignment of the whole vector does;
            // otherwise xyz and w are filled separately.
            if (c1 == a1) {
                line("arg1 = " + c1 + ";");
            } else {
                line("arg1.xyz = " + c1 + ".xyz;");
                line("arg1.w = " + a1 + ".w;");
            }
            const std::string c2 = sourceOf(stage.colorArg2), a2 = sourceOf(stage.alphaArg2);
            // arg2 is written only for the components whose operation reads it, and as a whole
            // only if both do and their sources agree.
            if (stage.colorOp != 0 && stage.alphaOp != 0 && c2 == a2) {
                line("arg2 = " + c2 + ";");
            } else {
                if (stage.colorOp != 0) line("arg2.xyz = " + c2 + ".xyz;");
                if (stage.alphaOp != 0) line("arg2.w = " + a2 + ".w;");
            }
            // Equal operations are written once for all four components. With colorOp 3 and
            // alphaOp 0 the stage ends in "color.xyz = arg1.xyz * arg2.xyz;" and "color.w =
            // arg1.w;".
            if (stage.colorOp == stage.alphaOp) {
                operationLines(out, stage.colorOp, "");
            } else {
                operationLines(out, stage.colorOp, ".xyz");
                operationLines(out, stage.alphaOp, ".w");
            }
        }
        line("gl_FragColor = color;");
    }
    // Bit 0 of the flags drops pixels whose alpha is exactly zero, on desktop GL only, because the
    // lines sit inside "#ifndef GL_ES".
    if (material.flags & 1) {
        line("#ifndef GL_ES");
        line("if (gl_FragColor.w==0.0)");
        line("discard;");
        line("#endif");
    }
    line("}");
    return out;
}

}  // namespace particles

// ---- emitters -------------------------------------------------------------------------------------

MP_Emitter_Wrap::~MP_Emitter_Wrap() {
    // MagicEmitter clears m_owner before it lets go of the emitter, so a destruction that the node
    // itself causes does not call back into it.
    if (m_owner) m_owner->forgetEmitter(this);
}

void MP_Emitter_Wrap::onDropped() {
    if (MagicEmitter* owner = m_owner) {
        // The link is cut first, and the owner is called last: forgetEmitter may release the last
        // reference to this emitter, so no member may be touched after that call.
        m_owner = nullptr;
        owner->forgetEmitter(this);
    }
}

// ---- atlases --------------------------------------------------------------------------------------

MP_Atlas_WRAP::MP_Atlas_WRAP(int width, int height, const std::string& file)
    : MP_Atlas(width, height, file) {}

void MP_Atlas_WRAP::releaseTexture() {
    m_texture.reset();
}

// m_ownName answers when there is no engine texture, whether none could be made or releaseTexture
// has dropped it.
unsigned int MP_Atlas_WRAP::getTextureName() const {
    return m_texture ? m_texture->getName() : static_cast<unsigned int>(m_ownName);
}

void MP_Atlas_WRAP::getTextureSize(int& width, int& height) const {
    if (m_texture) {
        // This is the size of the texture itself, which can be larger than the size asked for in
        // newAtlas when that was rounded up to powers of two.
        width = static_cast<int>(m_texture->getPixelsWide());
        height = static_cast<int>(m_texture->getPixelsHigh());
    } else {
        MP_Atlas::getTextureSize(width, height);
    }
}

void MP_Atlas_WRAP::upload(int x, int y, int width, int height, const unsigned char* rgba) {
    // Pending triangles may sample the atlas whose pixels change.
    cocos2d::CCDrawBatch::flushPending();
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    // The binding and the unpack alignment belong to the context, not to this atlas, so both are
    // read here and put back at the end; other drawing and uploading code relies on them.
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    state.bindTexture(GL_TEXTURE_2D, getTextureName());
    // The rows of rgba follow each other without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    state.bindTexture(GL_TEXTURE_2D, static_cast<unsigned int>(bound));
}

void MP_Atlas_WRAP::clearRect(int x, int y, int width, int height) {
    // Forgets the wrap modes last sent, so the next setTexture or setAddress sends them again.
    // This happens before the checks below, hence even when no pixels are written.
    m_lastWrapS = m_lastWrapT = -1;
    if (!m_texture || width <= 0 || height <= 0) return;
    // Four zero bytes for each pixel, that is, transparent black.
    const std::vector<unsigned char> clear(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    upload(x, y, width, height, clear.data());
}

void MP_Atlas_WRAP::loadFrame(const MP_AtlasFrame& frame) {
    m_lastWrapS = m_lastWrapT = -1;
    // The decoder takes the length as an int, so a frame of more than 0x7fffffff bytes is refused
    // before the cast. A frame that fails here or in the decoding below leaves the atlas pixels as
    // they were.
    if (!m_texture || frame.width <= 0 || frame.height <= 0 || !frame.bytes || frame.length == 0 ||
        frame.length > 0x7fffffff)
        return;
    cocos2d::CCImage image;
    if (!image.initWithImageData(frame.bytes, static_cast<int>(frame.length), cocos2d::CCImage::PNG)) return;
    const int imageWidth = image.getWidth(), imageHeight = image.getHeight();
    if (imageWidth <= 0 || imageHeight <= 0 || !image.getData()) return;
    // An image without alpha has three bytes per pixel, which changes the step through the source;
    // its alpha is filled with 255 below.
    const int channels = image.hasAlpha() ? 4 : 3;
    const unsigned char* source = image.getData();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(frame.width) *
                                    static_cast<std::size_t>(frame.height) * 4);
    // Nearest neighbour in integers: target (x, y) takes source (x * imageW / rectW, y * imageH / rectH).
    for (int y = 0; y < frame.height; ++y) {
        // An image 4 rows high in a rectangle of 8 gives row 7 * 4 / 8 = 3, the last one. As y
        // stays below frame.height, the result stays below imageHeight, and the product in 64 bits
        // cannot overflow.
        const int sy = static_cast<int>(static_cast<long long>(y) * imageHeight / frame.height);
        for (int x = 0; x < frame.width; ++x) {
            // The same scaling across: an image 4 wide in a rectangle of 2 takes columns 0 and 2.
            const int sx = static_cast<int>(static_cast<long long>(x) * imageWidth / frame.width);
            const unsigned char* in =
                source + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(imageWidth) +
                          static_cast<std::size_t>(sx)) *
                             static_cast<std::size_t>(channels);
            unsigned char* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                        static_cast<std::size_t>(x)) *
                                       4];
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = channels == 4 ? in[3] : 255;
        }
    }
    upload(frame.x, frame.y, frame.width, frame.height, rgba.data());
}

// ---- vertex buffer --------------------------------------------------------------------------------

void MP_VERTEX_BUFFER_WRAP::bindAttributes(const MP_RenderDescription& description, int stride) {
    if (!glReady()) return;
    // GL gets plain addresses in this buffer's memory, not offsets in a GL buffer object. No array
    // buffer may be bound at this point, and the memory must stay where it is until the triangles
    // are drawn.
    unsigned char* base = memory();
    qmgl::glEnableVertexAttribArray(0);
    qmgl::glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, base);
    // A vertex starts with two floats of position in 8 bytes. The colour, if there is one, takes
    // bytes 8 to 11, and the texture coordinates follow in pairs of floats. With a colour and two
    // sets the offsets are 0, 8, 12 and 20; without a colour the first set starts at 8.
    int offset = 8;
    if (description.format.hasColor()) {
        qmgl::glEnableVertexAttribArray(1);
        qmgl::glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 8);
        offset = 12;
    }
    for (int k = 0; k < description.format.textureSets; ++k) {
        // Set k uses slot 2 + k even when there is no colour and slot 1 is unused, as link binds
        // the names.
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(2 + k));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(2 + k), 2, GL_FLOAT, GL_FALSE, stride,
                                    base + offset + 8 * k);
    }
}

// ---- shaders and techniques -----------------------------------------------------------------------

MP_VERTEX_SHADER_WRAP::~MP_VERTEX_SHADER_WRAP() {
    deleteShader(m_shader);
}

void MP_VERTEX_SHADER_WRAP::compile() {
    // The text is built and kept even without GL, when compileShader returns at once and m_shader
    // keeps its value.
    m_text = particles::vertexShaderText(getFormat());
    compileShader(m_shader, GL_VERTEX_SHADER, m_text);
}

MP_PIXEL_SHADER_WRAP::~MP_PIXEL_SHADER_WRAP() {
    deleteShader(m_shader);
}

void MP_PIXEL_SHADER_WRAP::compile() {
    m_text = particles::pixelShaderText(getMaterial());
    compileShader(m_shader, GL_FRAGMENT_SHADER, m_text);
}

MP_TECHNIQUE_WRAP::MP_TECHNIQUE_WRAP(int vertexShader, int pixelShader, const MP_Material& material,
                                     MP_Device_WRAP* device)
    : MP_TECHNIQUE(vertexShader, pixelShader), m_material(material), m_device(device) {}

MP_TECHNIQUE_WRAP::~MP_TECHNIQUE_WRAP() {
    // A program that was never linked has id 0 and needs no deletion.
    if (m_program != 0 && qmgl::glDeleteProgram) qmgl::glDeleteProgram(m_program);
}

void MP_TECHNIQUE_WRAP::link() {
    if (!glReady() || !m_device) return;
    const auto& vertex = m_device->getVertexShaders();
    const auto& pixel = m_device->getPixelShaders();
    // A negative index turns into a huge unsigned number, so the single upper check below rejects
    // it too.
    const auto v = static_cast<std::size_t>(getVertexShader());
    const auto p = static_cast<std::size_t>(getPixelShader());
    if (v >= vertex.size() || p >= pixel.size()) return;
    m_program = qmgl::glCreateProgram();
    if (auto* shader = dynamic_cast<MP_VERTEX_SHADER_WRAP*>(vertex[v].get()))
        qmgl::glAttachShader(m_program, shader->getShader());
    if (auto* shader = dynamic_cast<MP_PIXEL_SHADER_WRAP*>(pixel[p].get()))
        qmgl::glAttachShader(m_program, shader->getShader());
    // Attribute locations take effect only when the program is linked, so they are bound before
    // linkProgram. They are the slots that bindAttributes fills: 0 position, 1 colour, 2 + i
    // texture set i.
    qmgl::glBindAttribLocation(m_program, 0, "position");
    if (m_material.format.hasColor()) qmgl::glBindAttribLocation(m_program, 1, "color");
    for (int i = 0; i < m_material.format.textureSets; ++i)
        qmgl::glBindAttribLocation(m_program, static_cast<GLuint>(2 + i),
                                   ("inputTextureCoordinate" + std::to_string(i)).c_str());
    cocos2d::CCGLState::getInstance().linkProgram(m_program);
    // Uniform locations exist only after linking. A name the linked program does not use gives -1,
    // which glUniform calls ignore.
    m_mvpLocation = qmgl::glGetUniformLocation(m_program, "ModelViewProjectionMatrix");
    // The position in this list is the texture unit that setMaterial assigns to the sampler, so an
    // unused sampler keeps its place too.
    m_samplers.clear();
    for (int i = 0; i < m_material.textureCount; ++i)
        m_samplers.push_back(qmgl::glGetUniformLocation(m_program, ("texture" + std::to_string(i)).c_str()));
}

// ---- the device -----------------------------------------------------------------------------------

MP_Device_WRAP::MP_Device_WRAP(int width, int height) : MP_Device(width, height) {}

MP_Device_WRAP::~MP_Device_WRAP() {
    // Shaders and programs go while this object's lists can still be reached.
    destroy();
}

const std::array<MP_Device_WRAP::StageEntry, MP_Device_WRAP::kStageCount>& MP_Device_WRAP::getStageTable() {
    return stageTable();
}

int MP_Device_WRAP::getWrapParameterCount() {
    return g_wrapParameterCount;
}

std::shared_ptr<MP_Atlas> MP_Device_WRAP::newAtlas(int width, int height, const std::string& file) {
    auto atlas = std::make_shared<MP_Atlas_WRAP>(width, height, file);
    // Loading or creating a texture may change the binding, so the current one is noted here and
    // bound again before the atlas is returned.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // With a file name the texture comes from the shared texture cache; without one a blank
    // texture of the given size is made. If neither works the atlas is still returned, and
    // clearRect and loadFrame then write no pixels.
    if (!file.empty()) {
        atlas->m_path = kAtlasFolder + file;
        atlas->m_texture = cocos2d::CCTextureCache::getInstance()->getTexture(atlas->m_path);
    } else if (width > 0 && height > 0) {
        auto config = cocos2d::CCConfiguration::getInstance();
        const bool npot = config && config->supportsNPOT;
        // Where the hardware needs powers of two, an atlas of 100 x 60 gets a texture of 128 x 64,
        // while its content size stays 100 x 60.
        const unsigned int w = npot ? static_cast<unsigned int>(width)
                                    : cocos2d::nextPowerOfTwo(static_cast<unsigned int>(width));
        const unsigned int h = npot ? static_cast<unsigned int>(height)
                                    : cocos2d::nextPowerOfTwo(static_cast<unsigned int>(height));
        auto texture = std::make_shared<cocos2d::CCTexture2D>();
        // No pixels are passed, so the contents are undefined until clearRect or loadFrame writes
        // them.
        if (texture->initWithData(nullptr, cocos2d::CCTexture2D::kFormatRGBA8888, w, h,
                                  cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height))))
            atlas->m_texture = texture;
    }
    cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, static_cast<unsigned int>(bound));
    return atlas;
}

std::shared_ptr<MP_Emitter> MP_Device_WRAP::newEmitter(int id, MP_Manager* manager) {
    return std::make_shared<MP_Emitter_Wrap>(id, manager);
}

std::unique_ptr<MP_BUFFER_RAM> MP_Device_WRAP::newVertexBuffer() {
    return std::make_unique<MP_VERTEX_BUFFER_WRAP>();
}

std::unique_ptr<MP_VERTEX_SHADER> MP_Device_WRAP::newVertexShader(const MP_VertexFormat& format) {
    return std::make_unique<MP_VERTEX_SHADER_WRAP>(format);
}

std::unique_ptr<MP_PIXEL_SHADER> MP_Device_WRAP::newPixelShader(const MP_Material& material) {
    return std::make_unique<MP_PIXEL_SHADER_WRAP>(material);
}

std::unique_ptr<MP_TECHNIQUE> MP_Device_WRAP::newTechnique(int vertexShader, int pixelShader,
                                                           const MP_Material& material) {
    // The technique keeps a plain pointer to this device, which link follows to reach the shader
    // lists.
    return std::make_unique<MP_TECHNIQUE_WRAP>(vertexShader, pixelShader, material, this);
}

void MP_Device_WRAP::resetTextureStages() {
    // Only the table is reset. The atlases still remember the wrap modes last sent for them, so an
    // unchanged mode is not sent again.
    for (StageEntry& entry : stageTable()) entry = StageEntry();
}

void MP_Device_WRAP::saveState(const MP_RenderDescription& description) {
    // What is pending is drawn before the particles.
    cocos2d::CCDrawBatch::flushPending();
    // There is one saved state and no stack: a second saveState before restoreState would replace
    // the first.
    m_saved = SavedState();
    // Kept between 0 and kStageCount, whatever the description says.
    m_textureCount = std::max(0, std::min(description.textureCount, kStageCount));
    if (!glReady()) return;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &m_saved.activeTexture);
    const int attributes =
        1 + (description.format.hasColor() ? 1 : 0) + std::max(0, description.format.textureSets);
    for (int i = 0; i < attributes; ++i) {
        Attribute a;
        const auto index = static_cast<GLuint>(i);
        qmgl::glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
        qmgl::glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
        qmgl::glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        qmgl::glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
        qmgl::glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        qmgl::glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        m_saved.attributes.push_back(a);
    }
    for (int i = 0; i < m_textureCount; ++i) {
        Stage s;
        // GL reports the binding and the texture parameters of the active unit, so each unit is
        // made active before it is read. Wrap and filter belong to the texture bound there, not to
        // the unit.
        qmgl::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s.wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &s.wrapT);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &s.magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &s.minFilter);
        m_saved.stages.push_back(s);
    }
    // Reading the stages moved the active unit, so the one in use before is put back.
    qmgl::glActiveTexture(static_cast<GLenum>(m_saved.activeTexture));
    glGetIntegerv(GL_CURRENT_PROGRAM, &m_saved.program);
}

void MP_Device_WRAP::restoreState() {
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    if (glReady()) {
        for (std::size_t i = 0; i < m_saved.attributes.size(); ++i) {
            const Attribute& a = m_saved.attributes[i];
            const auto index = static_cast<GLuint>(i);
            if (a.enabled)
                qmgl::glEnableVertexAttribArray(index);
            else
                qmgl::glDisableVertexAttribArray(index);
            // The pointer is set again even for a slot that was disabled, so that code enabling it
            // later finds its old layout.
            qmgl::glVertexAttribPointer(index, a.size, static_cast<GLenum>(a.type),
                                        static_cast<GLboolean>(a.normalized), a.stride, a.pointer);
        }
        for (std::size_t i = 0; i < m_saved.stages.size(); ++i) {
            const Stage& s = m_saved.stages[i];
            qmgl::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
            // The old texture must be bound before the four parameters are set, because
            // glTexParameteri writes to whatever is bound at that moment.
            state.bindTexture(GL_TEXTURE_2D, static_cast<unsigned int>(s.texture));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s.wrapS);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, s.wrapT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.magFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.minFilter);
        }
        qmgl::glActiveTexture(static_cast<GLenum>(m_saved.activeTexture));
        state.useProgram(static_cast<unsigned int>(m_saved.program));
    }
    // Blending is not part of the saved state. It goes back to the engine's alpha blending,
    // whatever was set before saveState, and even without the GL 2 entry points.
    cocos2d::setAlphaBlending();
}

void MP_Device_WRAP::beginBatch(const MP_RenderDescription& description) {
    if (!glReady()) return;
    const int stages = std::max(0, std::min(description.textureCount, kStageCount));
    for (int i = 0; i < stages; ++i) {
        qmgl::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        texParameter(GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        texParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    // Both slots start switched off and bindAttributes turns on those the vertex format has, so a
    // format without colour does not read slot 1 through an old pointer.
    qmgl::glDisableVertexAttribArray(0);
    qmgl::glDisableVertexAttribArray(1);
}

// Sorts a state by its kind: 0 is the blend mode, 2 the atlas of a stage, 3 and 4 the wrap mode
// across and down.
void MP_Device_WRAP::setRenderState(const MP_RenderState& state) {
    switch (state.kind) {
        case 0:
            setBlend(state);
            break;
        case 2:
            setTexture(state);
            break;
        case 3:
            setAddress(state, true);
            break;
        case 4:
            setAddress(state, false);
            break;
        default:  // 1, 11, 12 ignored; no handler for the rest
            break;
    }
}

// The particle library and the engine number their blend modes differently: 0, 1 and 2 become the
// engine's 1, 3 and 0. An unknown value leaves the current blending in place.
void MP_Device_WRAP::setBlend(const MP_RenderState& state) {
    switch (state.value) {
        case 0:
            cocos2d::setBlendMode(1);
            break;
        case 1:
            cocos2d::setBlendMode(3);
            break;
        case 2:
            cocos2d::setBlendMode(0);
            break;
        default:
            break;
    }
}

void MP_Device_WRAP::setTexture(const MP_RenderState& state) {
    if (state.stage < 0 || state.stage >= kStageCount) return;
    auto* atlas = dynamic_cast<MP_Atlas_WRAP*>(MP_Manager::getInstance().getAtlas(state.value));
    // An unknown atlas index changes nothing, so the stage keeps its former atlas and texture.
    if (!atlas) return;
    StageEntry& entry = stageTable()[static_cast<std::size_t>(state.stage)];
    // Recorded so that a later setAddress, which is given only the stage, can find the atlas it
    // applies to.
    entry.atlas = state.value;
    if (glReady()) qmgl::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + state.stage));
    cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, atlas->getTextureName());
    // Applies a wrap mode chosen for the stage earlier; -1 means that none has been. If wrap 1 was
    // set before the atlas, a fresh atlas with -1 gets GL_MIRRORED_REPEAT here once, and setting
    // it again sends nothing.
    if (entry.wrapU != -1 && entry.wrapU != atlas->m_lastWrapS) {
        atlas->m_lastWrapS = entry.wrapU;
        texParameter(GL_TEXTURE_WRAP_S, particles::glWrapOf(entry.wrapU));
    }
    if (entry.wrapV != -1 && entry.wrapV != atlas->m_lastWrapT) {
        atlas->m_lastWrapT = entry.wrapV;
        texParameter(GL_TEXTURE_WRAP_T, particles::glWrapOf(entry.wrapV));
    }
}

void MP_Device_WRAP::setAddress(const MP_RenderState& state, bool u) {
    if (state.stage < 0 || state.stage >= kStageCount) return;
    StageEntry& entry = stageTable()[static_cast<std::size_t>(state.stage)];
    // An entry holding -1 has no atlas yet. The wrap mode is then only stored in the entry, and
    // setTexture sends it when the atlas arrives.
    auto* atlas = entry.atlas != -1
                      ? dynamic_cast<MP_Atlas_WRAP*>(MP_Manager::getInstance().getAtlas(entry.atlas))
                      : nullptr;
    if (atlas) {
        // A reference, so the assignment below updates the atlas's own record of the direction
        // being set.
        int& last = u ? atlas->m_lastWrapS : atlas->m_lastWrapT;
        if (state.value != last) {
            last = state.value;
            if (glReady()) qmgl::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + state.stage));
            // The atlas is bound first because texParameter changes the texture that is bound to
            // the active unit.
            cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, atlas->getTextureName());
            texParameter(u ? GL_TEXTURE_WRAP_S : GL_TEXTURE_WRAP_T, particles::glWrapOf(state.value));
        }
    }
    (u ? entry.wrapU : entry.wrapV) = state.value;
}

void MP_Device_WRAP::setMaterial(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_materials.size() || !glReady()) return;
    // The material index leads to a record, the record to a technique, and the technique to the
    // linked program. If one of these steps fails, the program in use stays as it is.
    const MaterialRecord& record = m_materials[static_cast<std::size_t>(index)];
    if (record.technique < 0 || static_cast<std::size_t>(record.technique) >= m_techniques.size()) return;
    auto* technique =
        dynamic_cast<MP_TECHNIQUE_WRAP*>(m_techniques[static_cast<std::size_t>(record.technique)].get());
    if (!technique) return;
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    // The program has to be in use before the uploads below, since glUniform calls write to the
    // current program.
    state.useProgram(technique->getProgram());
    state.uploadMVP(technique->getMVPLocation());
    const auto& samplers = technique->getSamplerLocations();
    // Sampler i reads texture unit i, the unit to which setTexture binds the atlas of stage i.
    for (std::size_t i = 0; i < samplers.size(); ++i) qmgl::glUniform1i(samplers[i], static_cast<GLint>(i));
}

void MP_Device_WRAP::drawTriangles(int firstIndex, int indexCount) {
    MP_BUFFER_RAM* indices = getIndexBuffer();
    // Indices take two bytes each and size() counts bytes: firstIndex 6 with indexCount 6 needs (6
    // + 6) * 2 = 24 bytes. A range that passes the end is not drawn at all, rather than shortened.
    if (!indices || firstIndex < 0 || indexCount <= 0 ||
        static_cast<std::size_t>(firstIndex + indexCount) * 2 > indices->size())
        return;
    // The indices are read from the program's own memory, starting at byte firstIndex * 2, so no
    // element buffer may be bound. The vertices come from the pointers last given to
    // bindAttributes.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT,
                   indices->memory() + static_cast<std::size_t>(firstIndex) * 2);
}
