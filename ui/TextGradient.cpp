/*
 * Recolours a text's vertices in groups of four, one group per glyph, using the base class's
 * position, colour and blend steps.
 */
#include "ui/TextGradient.h"

using namespace engine;

void TextGradient::ModifyMesh(UIMesh& mesh, size_t firstVertex) {
    glm::vec2 min, max;
    if (!Bounds(mesh, firstVertex, min, max)) return;
    for (size_t q = firstVertex; q + 3 < mesh.vertices.size(); q += 4) {
        UIVertex* glyph = &mesh.vertices[q];
        if (colorCount >= 1) {
            // Corners 0 and 2 must be diagonal opposites for their midpoint to be the centre.
            const glm::vec2 centre = 0.5f * (glyph[0].position + glyph[2].position);
            const glm::vec4 band = ColorAt(PositionOf(centre, min, max));
            for (int k = 0; k < 4; ++k)
                glyph[k].color = BlendColor(glyph[k].color, band);
        } else {
            for (int k = 0; k < 4; ++k)
                glyph[k].color = BlendColor(glyph[k].color, ColorAt(PositionOf(glyph[k].position, min, max)));
        }
    }
}
