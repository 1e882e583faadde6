/*
 * Forwards each call unchanged to the engine's material switches, so callers need not include the
 * engine's header.
 */
#include "ui/MaterialExtensions.h"

#include "platform/render/MaterialSwitches.h"

void MaterialExtensions::RenderingModeOpaque(engine::Material& material) {
    engine::MaterialSwitches::RenderingModeOpaque(material);
}

void MaterialExtensions::RenderingModeTransparent1(engine::Material& material) {
    engine::MaterialSwitches::RenderingModeTransparent1(material);
}
