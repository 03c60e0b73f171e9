#pragma once
// The start-up banner: product, company and version on a colour gradient. A caller
// shows it while it prepares itself, repaints it, and takes it down; a click or any
// key takes it down at once.
#include <QWidget>

class QLabel;

class Frm_Splash : public QWidget {
  Q_OBJECT
 public:
  explicit Frm_Splash(QWidget* parent = nullptr);

  // The program's splash, loaded on first use (not shown).
  static Frm_Splash* Instancia();
  // True while the program holds a splash.
  static bool Cargado();
  // Hides the splash and drops the program's reference: the next use loads it afresh.
  static void Descargar();

  QLabel* lblProducto;
  QLabel* lblCompania;
  QLabel* lblVersion;
  QLabel* lblLetraChica1;
  QLabel* lblLetraChica2;
  QLabel* lblAdvertencia;
  QLabel* imgLogo;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Cerrar();
};
