#pragma once
// The tabbed form host: the screens of the main window as tabs of one page
// control, one tab per form, a fixed home tab (tag 2001) that cannot be
// closed, close buttons, a context menu and tabs reordered by dragging.
// The same unit carries the program's icon font (resource ERPICONES).
#include "ui/kit/AbasFechaveis.h"
#include "ui/kit/Tema.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QMenu;
class QPainter;

class TTDI : public QWidget {
    Q_OBJECT
public:
    using TFabricaForm = std::function<QWidget*(QWidget* dono)>;

    // The host lives on `owner` and builds its page control there, filling it.
    explicit TTDI(QWidget* owner, TFabricaForm formPadrao = {});
    ~TTDI() override;

    TTabCloseButton* PageControl() const { return FPageControl; }

    // Adopts an existing form into a new tab, or brings its tab forward.
    // `varGlobal`, when given, is emptied when the form is freed.
    QWidget* MostrarInstancia(QWidget* form, QPointer<QWidget>* varGlobal = nullptr);
    // Shows a form of a class; without `multi` an open tab of that class
    // (or of a class derived from it) is brought forward instead.
    template <class T>
    void MostrarFormulario(bool multi = false) {
        MostrarFormularioDe([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                            [](QWidget* dono) -> QWidget* { return new T(dono); }, multi);
    }
    void MostrarFormularioDe(const std::function<bool(QWidget*)>& daClasse, const TFabricaForm& criar, bool multi);

    // The fixed home tab; a second call returns the first tab unchanged.
    QWidget* AbaFixa(const QString& caption, QWidget* conteudo);
    void Fechar(bool todas);
    // Closes the tab at an index (never the fixed one); asks the form first.
    void FecharAba(int indice);
    // Asks for a tab to be closed after the current event (a form closing its own tab).
    void PedirFechamento(int indice);
    QWidget* Formulario(int pagina) const;
    int Quantidade() const;
    bool NoInicio() const;
    void IrParaInicio();
    // Calls the visitor for the form of every tab, in tab order, except those `naoExibir` tells.
    void VisualizarAbas(const std::function<void(QWidget*)>& visitor,
                        const std::function<bool(QWidget*)>& naoExibir = {}) const;

    bool MostrarMenuPopup() const;
    void SetMostrarMenuPopup(bool v);
    bool AbaFixaOculta() const { return FAbaFixaOculta; }
    void SetAbaFixaOculta(bool v);
    QWidget* TabFixa() const { return FTabFixa; }
    QMenu* Popup() const { return FPopup; }

signals:
    void OnSemAbas();
    void OnAbaAtiva();

private:
    struct TAbaAdotada {
        QPointer<QWidget> form;
        QObject* bruto = nullptr;   // the form's address, to recognise it while it is destroyed
        QPointer<QWidget> tab;
        QPointer<QWidget>* varGlobal = nullptr;
        bool apagavaAoFechar = false;
        bool adotada = true;
    };
    QWidget* FazerAba();
    void ColocarForm(QWidget* tab, QWidget* form, int brancos);
    void AoDestruirForm(QObject* form);
    void RemoverAbaFixa();
    void AtualizarVisibilidade();
    int IndiceDoForm(QWidget* form) const;

    TTabCloseButton* FPageControl = nullptr;
    TFabricaForm FFormPadrao;
    QMenu* FPopup = nullptr;
    QList<TAbaAdotada> FAbas;
    QPointer<QWidget> FTabFixa;
    QPointer<QWidget> FConteudoFixo;
    QPointer<QWidget> FPaiConteudoFixo;
    bool FAbaFixaOculta = false;
    bool FDestruindo = false;
};

// The icon font (CarregarIconesERP, Tema.h) is loaded.
bool TemIconesERP();
// Draws a glyph centred in a rectangle with an opacity (0-255) and a pixel size.
void DesenharIconeERP(QPainter& p, const QRect& r, const QString& glifo, int alfa, int tamanho, const QColor& cor);
// A square transparent premultiplied image with the glyph opaque in the middle.
QImage BitmapDoIconeERP(const QString& glifo, const QColor& cor, int lado, int tamanho);
