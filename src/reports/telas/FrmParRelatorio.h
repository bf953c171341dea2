#pragma once
// The one frame of every report dialog: a header, a card with the member's
// fields, "F4 · Imprimir" and "ESC · Sair". F4 hands the choices to the
// member's rule and the report it asks for to the runner.
#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;
class TBotaoBS;
class QTableWidget;
class TCampoData;
class TConsulta;
class TDados;
struct TDialogoRel;
struct TCampoRel;
struct TPedidoRel;
struct TEscolhasRel;

class TfrmParRelatorio : public QDialog {
public:
    TfrmParRelatorio(const TDialogoRel& definicao, TDados& dados, QWidget* dono);
    void Imprimir();
    // A member with a grid: the result on the window ("Filtrar Período").
    void Filtrar();
    // A look-up set to a code before the dialog shows (a person's sales from
    // the registers); nothing happens when the code is not in the list.
    void Escolher(const QString& campo, int codigo);
    TEscolhasRel Escolhas() const;
    // Reads the look-ups again; a chosen name still there stays chosen, else
    // the first row ("all").
    void RecarregarConsultas();

    QComboBox* Consulta(const QString& nome) const;
    QLineEdit* Digitado(const QString& nome) const;
    TBotaoBS* btnImprimir = nullptr;
    QCheckBox* chkPeriodo = nullptr;
    QTableWidget* grdResultado = nullptr;
    TCampoData* MaskInicio = nullptr;
    TCampoData* MaskFim = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Preencher(QComboBox* cb, const TCampoRel& c);
    const TDialogoRel& d;
    TDados& dados;
    QHash<QString, QComboBox*> FCombos;
    QHash<QString, QLineEdit*> FDigitados;
};

// The rows of a request, its values bound.
TConsulta AbrirPedidoRelatorio(TDados& dados, const TPedidoRel& pedido);
// Runs one report request: its statement with its values bound, its layout,
// its figures; with no row, the request's warning or the empty report.
// Answers how many rows it printed. antesDeMostrar runs once the rows are
// read, before any message or the viewer shows.
int ExecutarPedidoRelatorio(TDados& dados, const TPedidoRel& pedido, const std::function<void()>& antesDeMostrar = {});

class TRegistroShell;
// Every report dialog under its menu item.
void RegistrarDialogosDeRelatorio(TRegistroShell& registro);
