#pragma once
// Scene types: every scene class registers a type record that can build the
// scene for a scene manager and, when the class has one, its own default
// parameter object. Scenes are requested by class name through the type
// registry and built only through these records.
#include "engine/core/object/QelObject.h"

class QelWnd;
class cScene;
class cSceneManager;

// The parameters handed to a scene with its request; a scene class may
// derive its own and supply a default one.
class cSceneParams : public QelObject {
  QEL_DECLARE_DTI(cSceneParams)
 public:
  using SPtr = QelTSharedPointer<cSceneParams>;
};

// The parameters of a scene pushed over another one (a sub scene) that hands
// a result back to it.
class cSceneSubParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneSubParams)
 public:
  using SPtr = QelTSharedPointer<cSceneSubParams>;
};

class cSceneDTI : public QelDTI {
 public:
  using QelDTI::QelDTI;
  virtual cScene* createScene(cSceneManager* manager, QelWnd* window, cSceneParams* params,
                              cScene* previous) const = 0;
  // A new parameter object of the scene's own class, or null.
  virtual cSceneParams* createDefaultParams() const { return nullptr; }

  // The record as a scene type; null for null or any other type.
  static const cSceneDTI* from(const QelDTI* type) { return dynamic_cast<const cSceneDTI*>(type); }
};

// A scene class declares its record with QEL_DECLARE_SCENE_DTI and defines it
// with QEL_DEFINE_SCENE_DTI (no default parameters) or
// QEL_DEFINE_SCENE_DTI_PARAMS (a default object of the given class). Plain
// creation gives null: a scene needs its manager.
#define QEL_DECLARE_SCENE_DTI(Class)                                                                  \
 public:                                                                                               \
  struct MyDTI : cSceneDTI {                                                                           \
    MyDTI();                                                                                           \
    QelObjectBase* create() const override { return nullptr; }                                        \
    cScene* createScene(cSceneManager* manager, QelWnd* window, cSceneParams* params,                  \
                        cScene* previous) const override;                                              \
    cSceneParams* createDefaultParams() const override;                                                \
  };                                                                                                   \
  static MyDTI sDTI;                                                                                   \
  const QelDTI* getDTI() const override { return &sDTI; }                                              \
  static const QelDTI* staticDTI() { return &sDTI; }                                                   \
                                                                                                       \
 private:

#define QEL_DEFINE_SCENE_DTI_IMPL(Class, Parent, ParamsExpr)                                         \
  Class::MyDTI Class::sDTI;                                                                            \
  Class::MyDTI::MyDTI() : cSceneDTI(#Class, &Parent::sDTI, static_cast<uint32_t>(sizeof(Class)), 0, 0) {} \
  cScene* Class::MyDTI::createScene(cSceneManager* manager, QelWnd* window, cSceneParams* params,      \
                                    cScene* previous) const {                                          \
    return new Class(manager, window, params, previous);                                               \
  }                                                                                                    \
  cSceneParams* Class::MyDTI::createDefaultParams() const { return ParamsExpr; }

#define QEL_DEFINE_SCENE_DTI(Class, Parent) QEL_DEFINE_SCENE_DTI_IMPL(Class, Parent, nullptr)
#define QEL_DEFINE_SCENE_DTI_PARAMS(Class, Parent, Params) QEL_DEFINE_SCENE_DTI_IMPL(Class, Parent, new Params())
