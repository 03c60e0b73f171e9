#pragma once
// What the pop-up menu of the documents list calls on the publications screen. The
// publications screen implements it; the menu only knows this interface, because the
// start-up subsystem is built before the publications one.
class ServiciosPublicaciones {
 public:
  virtual ~ServiciosPublicaciones() = default;
  // "Grabar": rewrites the TA_PUBLICACIONES rows of the fiscal year shown.
  virtual void ActualizarDatos() = 0;
  // "Editar": the reference of the selected entry, edited in place.
  virtual void EditarReferencia() = 0;
  // "Crear Documento": a new empty document, opened with its program and added to the list.
  virtual void AgregarDoc() = 0;
  // "Eliminar": drops the first selected entry of the list.
  virtual void EliminarDoc() = 0;
  // "Nuevo": adds an existing file to the list.
  virtual void NuevoDoc() = 0;
};
