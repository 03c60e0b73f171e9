#pragma once
// Sets an environment variable for the life of a test and puts back what was there.
#include <QByteArray>
#include <QtGlobal>

class VariableDeEntorno {
 public:
  VariableDeEntorno(const char* nombre, const QByteArray& valor) : nombre_(nombre), anterior_(qgetenv(nombre)),
                                                                  habia_(qEnvironmentVariableIsSet(nombre)) {
    qputenv(nombre, valor);
  }
  ~VariableDeEntorno() {
    if (habia_)
      qputenv(nombre_, anterior_);
    else
      qunsetenv(nombre_);
  }
  VariableDeEntorno(const VariableDeEntorno&) = delete;
  VariableDeEntorno& operator=(const VariableDeEntorno&) = delete;

 private:
  const char* nombre_;
  QByteArray anterior_;
  bool habia_;
};
