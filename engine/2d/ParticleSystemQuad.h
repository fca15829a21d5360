#pragma once

#include <string>
#include <vector>

#include "2d/ParticleSystem.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

// The particle system drawn as one textured quad per live particle, all in
// one quad command per frame. Without a texture the quads are drawn with the
// white texture, so they show their colours.
class ParticleSystemQuad : public ParticleSystem
{
  public:
    // 150 particles, no texture, nothing emitted until values are set.
    static ParticleSystemQuad* create();
    // From a plist particle description; null (logged) when the file is
    // missing or malformed.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
    // From a dictionary already read; null (logged) when it is malformed.
    static ParticleSystemQuad* create(const ValueMap& dictionary, const std::string& dirname = "");

    bool initWithTotalParticles(int numberOfParticles) override;
    // The capacity grows to `count` when it exceeds it (live particles
    // are kept); the emission rate becomes count / life unless FenmoConfig's
    // CCBParticleUseEmitrate is on; then the system restarts.
    void setTotalParticles(int count) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The quads of the live particles (node space), as last built by update().
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads.data(); }

    std::string getDescription() const override;
    Node* cloneSettings() const override;

  protected:
    ParticleSystemQuad() = default;

    void updateParticleQuads() override;
    void initTexCoordsWithRect(const Rect& pointRect, bool rotated) override;
    void resizeStorage(size_t slots) override;

  private:
    // Texture coordinates of the quads from `from` on.
    void applyTexCoords(size_t from = 0);

    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;
    Rect _texRect; // points; empty for the whole texture
    bool _texRotated = false;
};

} // namespace fenmo2d
