/*
 * Ties each built-in component class to a fixed string in the registry the caller passes in, so
 * that a name read from data can lead to a C++ type. The function is a flat run of calls with no
 * state of its own; what it builds up lives in the caller's registry. The class is a template
 * argument and the name a separate literal, so renaming a class in code leaves the name in files
 * as it was. A new component needs both its header and a call here.
 */
#include "platform/app/RegisterEngineComponents.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShaderGlobalVector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

// The names are the ones template and scene files write; keep them stable.
void RegisterEngineComponents(ComponentRegistry& registry) {
    // None of these calls uses another's result; the grouping follows the source folders.
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterController>("CharacterController");
    registry.Register<Animator>("Animator");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<ShaderGlobalVector>("ShaderGlobalVector");
    // The literal equals what AudioSource::TypeName() returns; change one alone and the type goes
    // by two names.
    registry.Register<AudioSource>("AudioSource");
    // From here on the interface types run alphabetically, one call per platform/ui header
    // included above, so a missing one shows when the two lists are compared.
    registry.Register<Button>("Button");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Dropdown>("Dropdown");
    registry.Register<EventSystem>("EventSystem");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<Image>("Image");
    registry.Register<InputField>("InputField");
    registry.Register<Mask>("Mask");
    registry.Register<Outline>("Outline");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<Shadow>("Shadow");
    registry.Register<Slider>("Slider");
    registry.Register<Text>("Text");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
}

}  // namespace engine
