// Fixture kind: screen
#pragma once
// A copy of the demo company with every screen "@Menu" can name and every dialog of the
// catalogue registered, for the tests that walk them.
#include "support/AppFixture.h"
#include "catalogo/Catalogo.h"

class CatalogoFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    CopiarDemo();
    Catalogo::InstalarDialogos();
    Catalogo::RegistrarPantallas();
  }
};
