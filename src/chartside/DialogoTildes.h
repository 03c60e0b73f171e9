#pragma once
// What the two check-list dialogs share: a list with a check box per line, the
// buttons that tick or untick every line, and "&Aceptar" / "&Cancelar" along the
// bottom. The dialog is sized by its layout from the font, so no caption is cut.
//
// Each line keeps the code it stands for beside its text: a code read back from the
// text would break on codes that hold the text's own separators.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

class DialogoTildes : public QDialog {
  Q_OBJECT
 public:
  QListWidget* Lista() const { return lista_; }
  QPushButton* CmdAceptar() const { return aceptar_; }
  QPushButton* CmdCancelar() const { return cancelar_; }

  // Adds a line with its code, ticked or not.
  QListWidgetItem* AgregarLinea(const QString& texto, const QString& codigo, bool tildada);
  static QString CodigoDe(const QListWidgetItem* linea);
  // The codes of the ticked lines, in list order.
  QStringList Tildadas() const;
  // Ticks the lines whose codes are given (letter case ignored).
  void Tildar(const QStringList& codigos);

  void CmdseleccionarTodo_Click();
  void CmdDeSeleccionar_Click();
  void cmdCancelar_Click();
  virtual void CmdAceptar_Click() = 0;

  // One window per key: an open one is brought forward, otherwise `crear` makes one,
  // which is shown and deleted when closed.
  static QWidget* MostrarUnica(QHash<QString, QPointer<QWidget>>& abiertas, const QString& clave,
                               const std::function<QWidget*()>& crear);

 protected:
  // `nombreLista`: the list's objectName; `ancho`, `alto`: its least size, in twips.
  DialogoTildes(const QString& nombreLista, int ancho, int alto, QWidget* parent);
  // Where a subclass puts what goes above the list.
  QVBoxLayout* Cuerpo() const { return cuerpo_; }

 private:
  QVBoxLayout* cuerpo_ = nullptr;
  QListWidget* lista_ = nullptr;
  QPushButton* seleccionar_ = nullptr;
  QPushButton* deseleccionar_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
};
