#pragma once

#include <cstdint>
#include <string>

#include "2d/QRTCCParticleSystem.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

class EventListenerCustom;
class SpriteFrame;

// The particle node scene files create: each live particle is drawn as one
// textured, coloured quad, tinted by the node's displayed colour and opacity.
// A quad can show a trimmed or rotated sheet frame in its right place. GL
// buffers are made only while a GL context is current (none headless).
class QRTCCParticleSystemQuad : public QRTCCParticleSystem
{
  public:
    // The custom event after which the GL buffers are made again.
    static constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

    static QRTCCParticleSystemQuad* create();
    static QRTCCParticleSystemQuad* create(const std::string& file);
    static QRTCCParticleSystemQuad* create(const ValueMap& dictionary);
    static QRTCCParticleSystemQuad* createWithTotalParticles(int count);

    ~QRTCCParticleSystemQuad() override;

    bool initWithTotalParticles(int count) override;
    // Grows the storage when needed (a failed growth changes nothing), then
    // restarts; the emission rate becomes count / life unless the switch keeps it.
    void setTotalParticles(int count) override;
    void setTexture(Texture2D* texture) override;
    void setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                            const Size& untrimmedSize) override;
    void setBatchNode(QRTParticleBatch* batch) override;
    void updateParticleQuads() override;
    void postStep() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    // Shows a sheet frame (texture, rectangle, rotation, offset, untrimmed size) on every particle.
    void setDisplayFrame(SpriteFrame* frame);

    // Read-back of the drawing state.
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    const uint16_t* getIndices() const { return _indices; }
    // Own quads allocated (0 while batched).
    int getQuadCapacity() const { return _quadCapacity; }
    struct TrimFactors
    {
        float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
    };
    const TrimFactors& getTrimFactors() const { return _trim; }
    // Texture coordinates of the corners.
    struct CornerTexCoords
    {
        Tex2F bl, br, tl, tr;
    };
    const CornerTexCoords& getCornerTexCoords() const { return _texCoords; }
    unsigned int getVertexBufferName() const { return _vertexBuffer; }
    unsigned int getIndexBufferName() const { return _indexBuffer; }
    unsigned int getVertexArrayName() const { return _vertexArray; }
    const QuadCommand& getDrawCommand() const { return _drawCommand; }

  protected:
    QRTCCParticleSystemQuad() = default;

    // Stores texture coordinates and trim factors for a frame; `rect` in points.
    void initTexCoordsWithRect(const Rect& rect, bool rotated, const Vec2& offset, const Size& untrimmedSize);
    // initTexCoordsWithRect with the whole texture.
    void updateTexCoords();
    void initIndices();
    // Own quads and indices for `count` particles, zeroed; false (nothing kept) on failure.
    bool allocMemory(int count);
    void freeMemory();
    void setupVBO();
    void setupVBOandVAO();
    // The buffers (and vertex array) of a lost context are forgotten and made again.
    void listenRendererRecreated();
    void setupBuffers();
    void deleteBuffers();
    // Deletes the two buffers of a current context and zeroes their names.
    void deleteBufferNames();

    V3F_C4B_T2F_Quad* _quads = nullptr;
    uint16_t* _indices = nullptr;
    int _quadCapacity = 0;
    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
    QuadCommand _drawCommand;
    TrimFactors _trim;
    CornerTexCoords _texCoords;
    EventListenerCustom* _rendererListener = nullptr; // owned by the event dispatcher
};

} // namespace fenmo2d
