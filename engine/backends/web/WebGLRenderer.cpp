/*
 * Turns a draw list into WebGL draw calls. The constructor builds the program and sets the vertex
 * layout and GL state that later frames rely on. For each frame begin() checks the sizes, counts
 * the frame and sets the uniforms, drawQuads() turns quads into triangles in mVertices, and
 * flush() uploads and draws them whenever texture, blending or batch size calls for it.
 * textureFor() stamps each texture it returns with the frame number, which evictUnused() compares
 * at the end. setFramePixels() must have given a positive size before anything is drawn.
 */
#include "engine/backends/web/WebGLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Positions arrive in design units (origin bottom left, y up), exactly the orientation of
// clip space, so the vertex shader only scales.
const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uOrigin;
uniform vec2 uDesign;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4((aPosition - uOrigin) / uDesign * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// Returns 0 after logging the reason, which the constructor takes as a sign to give up.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log("WebGL: shader does not compile: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Vertices go out in runs of six (two triangles per quad); a batch is cut at this size so
// one buffer upload stays small.
constexpr size_t kMaxBatchVertices = 6 * 4096;

}  // namespace

EmscriptenWebGLContextAttributes WebGLRenderer::contextAttributes(bool preserveBuffer) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.preserveDrawingBuffer = preserveBuffer ? EM_TRUE : EM_FALSE;
    return attributes;
}

WebGLRenderer::WebGLRenderer(bool bufferPreserved) : mBufferPreserved(bufferPreserved) {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect only at linking, so they are bound first; the vertex layout below
    // relies on 0, 1 and 2.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aUv");
    glBindAttribLocation(program, 2, "aColor");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        log("WebGL: shader program does not link");
        glDeleteProgram(program);
        return;
    }
    // Set only after a successful link, so after any earlier return valid() is false and begin()
    // refuses to draw.
    mProgram = program;
    mDesignUniform = glGetUniformLocation(program, "uDesign");
    mOriginUniform = glGetUniformLocation(program, "uOrigin");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);

    glGenBuffers(1, &mBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer remembers the buffer bound at this moment, so mBuffer has to be bound before
    // these calls; flush() then only refills it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    mVertices.reserve(kMaxBatchVertices);
}

// The context that made these objects must still be current here.
WebGLRenderer::~WebGLRenderer() {
    for (auto& [key, t] : mTextures) glDeleteTextures(1, &t.id);
    if (mBuffer) glDeleteBuffers(1, &mBuffer);
    if (mProgram) glDeleteProgram(mProgram);
}

void WebGLRenderer::setFramePixels(int width, int height) {
    mWidth = width;
    mHeight = height;
}

// An empty picture gives 0 and is not remembered, so the next draw tries it again; drawQuads()
// skips such a quad.
unsigned WebGLRenderer::textureFor(const Texture& texture) {
    auto it = mTextures.find(texture.getId());
    if (it != mTextures.end()) {
        it->second.lastFrame = mFrame;
        return it->second.id;
    }
    const Image& image = texture.getImage();
    if (image.empty()) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // WebGL 1 allows pictures of any size only without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    mTextures.emplace(texture.getId(), Uploaded{id, mFrame});
    return id;
}

void WebGLRenderer::flush(unsigned texture, bool additive) {
    if (mVertices.empty()) return;
    // textureFor() may have bound a newly uploaded texture since this batch began, so the batch's
    // own is bound again.
    glBindTexture(GL_TEXTURE_2D, texture);
    // Source colour is weighted by its alpha in both modes, so pictures are expected without
    // premultiplied alpha; additive light leaves what lies below undimmed.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(mVertices.size()));
    ++mDrawCalls;
    mVertices.clear();
}

// A refused frame is not counted and leaves the buffer as it was. The size check also keeps zero
// out of the shader's division and out of the scales in renderDamaged().
bool WebGLRenderer::begin(Size designSize) {
    if (!valid() || mWidth <= 0 || mHeight <= 0 || designSize.width <= 0 ||
        designSize.height <= 0) {
        return false;
    }
    ++mFrame;
    mDrawCalls = 0;
    glViewport(0, 0, mWidth, mHeight);
    glClearColor(0, 0, 0, 1);
    glUseProgram(mProgram);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    if (mWindowed) {
        // With a window at x 100 and 200 wide, x = 100 maps to -1 and x = 300 to 1, so the window
        // fills the whole buffer.
        glUniform2f(mOriginUniform, mWindow.getMinX(), mWindow.getMinY());
        glUniform2f(mDesignUniform, mWindow.size.width, mWindow.size.height);
    } else {
        glUniform2f(mOriginUniform, 0, 0);
        glUniform2f(mDesignUniform, designSize.width, designSize.height);
    }
    return true;
}

void WebGLRenderer::render(const DrawList& list, Size designSize) {
    if (!begin(designSize)) return;
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuads(list, mWindowed ? &mWindow : nullptr);
    evictUnused();
}

void WebGLRenderer::renderDamaged(const DrawList& list, Size designSize,
                                  const std::vector<Rect>& damage) {
    // Without a preserved buffer the pixels outside the damage are lost, and the scaling below
    // assumes the whole design area, which a window does not show.
    if (!mBufferPreserved || mWindowed) {
        render(list, designSize);
        return;
    }
    if (!begin(designSize)) return;
    // Design units and GL's window coordinates share their origin (bottom left), so each
    // rectangle only scales; it is widened to whole pixels.
    const float sx = float(mWidth) / designSize.width, sy = float(mHeight) / designSize.height;
    glEnable(GL_SCISSOR_TEST);
    for (const Rect& r : damage) {
        // Rounding goes outwards: at scale 2, a span from 10.3 to 20.6 becomes pixels 20 to 42.
        // Clamping keeps it inside the buffer.
        const int x0 = std::max(0, int(std::floor(r.getMinX() * sx)));
        const int y0 = std::max(0, int(std::floor(r.getMinY() * sy)));
        const int x1 = std::min(mWidth, int(std::ceil(r.getMaxX() * sx)));
        const int y1 = std::min(mHeight, int(std::ceil(r.getMaxY() * sy)));
        // Damage that is empty or wholly outside the buffer ends up here; glScissor rejects
        // negative sizes.
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The clip is computed back from the widened pixels, 10 to 21 in that example, because the
        // clear has wiped them all and quads touching only the rounded border must be drawn again
        // too.
        const Rect clip(float(x0) / sx, float(y0) / sy, float(x1 - x0) / sx, float(y1 - y0) / sy);
        drawQuads(list, &clip);
    }
    // Left on, the scissor would confine the next full frame's clear and drawing to the last
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    evictUnused();
}

// Quads are drawn in list order, later ones over earlier ones, so only neighbours can share a
// batch; sorting by texture would change what covers what.
void WebGLRenderer::drawQuads(const DrawList& list, const Rect* clip) {
    unsigned batchTexture = 0;
    bool batchAdditive = false;
    for (const DrawQuad& quad : list.quads()) {
        // With alpha 0 both blending modes leave the buffer unchanged.
        if (!quad.texture || quad.color.a == 0) continue;
        if (clip) {
            float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
            for (const Vec2& c : quad.corners) {
                minX = std::min(minX, c.x);
                maxX = std::max(maxX, c.x);
                minY = std::min(minY, c.y);
                maxY = std::max(maxY, c.y);
            }
            // The test uses the bounding box, so a rotated quad may pass without touching the
            // clip; the scissor trims what falls outside.
            if (maxX < clip->getMinX() || minX > clip->getMaxX() || maxY < clip->getMinY() ||
                minY > clip->getMaxY()) {
                continue;
            }
        }
        const unsigned id = textureFor(*quad.texture);
        if (!id) continue;
        // The size is tested before six vertices are added. As the limit is a multiple of six, a
        // batch stops at exactly 4096 quads and stays within the reserved memory.
        if (id != batchTexture || quad.additive != batchAdditive ||
            mVertices.size() >= kMaxBatchVertices) {
            // For the first quad nothing is collected yet, so flush() returns before using texture
            // 0.
            flush(batchTexture, batchAdditive);
            batchTexture = id;
            batchAdditive = quad.additive;
        }
        // The source rectangle is in texture pixels: x 64 to 128 of a picture 256 wide becomes u
        // 0.25 to 0.5.
        const float invW = 1.0f / float(quad.texture->getPixelsWide());
        const float invH = 1.0f / float(quad.texture->getPixelsHigh());
        const float u0 = quad.uv.getMinX() * invW, u1 = quad.uv.getMaxX() * invW;
        const float v0 = quad.uv.getMinY() * invH, v1 = quad.uv.getMaxY() * invH;
        // Corners: bottom left, bottom right, top right, top left of the source rectangle,
        // whose texture rows run top to bottom.
        const float us[4] = {u0, u1, u1, u0};
        const float vs[4] = {v1, v1, v0, v0};
        const Color4B c = quad.color;
        // Two triangles share the diagonal from corner 0 to corner 2.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            mVertices.push_back(
                Vertex{quad.corners[i].x, quad.corners[i].y, us[i], vs[i], c.r, c.g, c.b, c.a});
        }
    }
    // The last batch has no following quad to push it out.
    flush(batchTexture, batchAdditive);
}

void WebGLRenderer::evictUnused() {
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // A texture last used in frame 100 is kept through frame 400 and released in 401. Damaged
        // frames stamp only what meets their rectangles, so a texture still visible elsewhere can
        // go; its pixels remain in the preserved buffer, and textureFor() uploads it again when
        // needed.
        if (mFrame - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
