// Fixture kind: screen
#pragma once
// Two steps of adding a screen that no other check sees, found in the shown window by
// what they leave: its load called KTStuffContable::PrepararFormulario(this) (its
// toolbar is drawn flat or raised as KT000p.INI says, where a toolbar left alone keeps
// its raised default), and every control a user reaches has its name. Each fault is
// named with the screen, the control and the step that mends it.
#include "app/KTStuffContable.h"
#include "platform/toolbar/BarraBotones.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

namespace pasos_pantalla {

// The screens with a toolbar that the suite leaves without the set-up, with why: the
// suite's own list of the screens whose load calls it leaves them out.
inline const QMap<QString, QString>& SinPreparar() {
  static const QMap<QString, QString> m{
      {QStringLiteral("FrmDep"), QStringLiteral("the purge, which the suite leaves without it")},
      {QStringLiteral("Frm_LibrosIva"),
       QStringLiteral("the VAT books' dialog, whose load only centres it, picks its book and fills its list")}};
  return m;
}

// A control that is a part of a composite one of Qt's or of the program's (a combo's box,
// a spin box's, a grid's cell editor, a toolbar's buttons, a tab bar, a button box's
// buttons): the composite is the control the screen names.
inline bool Parte(const QWidget* w, const QWidget* ventana) {
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const BarraBotones*>(p) ||
        qobject_cast<const QTabBar*>(p) || qobject_cast<const QDialogButtonBox*>(p))
      return true;
  return false;
}

inline QString Texto(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->placeholderText();
  return w->toolTip();
}

// What the window `ventana` of the screen `nombre` left out of the two steps.
// Qt's standard boxes (a message, an input, the file dialog), which the program shows as
// they are, are no screens of its own, and are passed over.
inline QStringList Faltas(const QString& nombre, QWidget* ventana) {
  QStringList faltas;
  if (qobject_cast<QFileDialog*>(ventana) || qobject_cast<QInputDialog*>(ventana) || qobject_cast<QMessageBox*>(ventana))
    return faltas;
  if (!SinPreparar().contains(nombre))
    for (const char* barra : {"UtilTav1", "TBarRep1", "Util0011"}) {
      const QObject* b = ventana->findChild<QObject*>(QString::fromLatin1(barra));
      const QVariant plana = b ? b->property("StyleBar") : QVariant();
      if (plana.isValid() && plana.toBool() != KTStuffContable::gBarrasPlanas)
        faltas << nombre + QStringLiteral(": its toolbar %1 is not drawn as KT000p.INI says, so its load never called "
                                          "KTStuffContable::PrepararFormulario(this): call it in its load once its "
                                          "controls exist (ARCHITECTURE.md, \"How to add a screen\", step 4)")
                               .arg(QString::fromLatin1(barra));
    }
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (w->window() != ventana || !w->objectName().isEmpty() || !(w->focusPolicy() & Qt::TabFocus) || Parte(w, ventana))
      continue;
    faltas << nombre + QStringLiteral(": a %1 (\"%2\") has no name: give it its Spanish control name with "
                                      "setObjectName (txtCodigo, CmdAceptar), by which the checks name it "
                                      "(ARCHITECTURE.md, \"How to add a screen\", step 1)")
                           .arg(QString::fromLatin1(w->metaObject()->className()), Texto(w).left(40));
  }
  return faltas;
}

}  // namespace pasos_pantalla
