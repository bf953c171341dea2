#pragma once
// What both CT-e consoles share (road CT-e and CT-e OS): running one action
// with its failure logged and shown, the correction-letter panel, and the
// column a click on a title orders and searches the list by.
#include <QString>
#include <QStringList>
#include <functional>

class QDateEdit;
class QLabel;
class QWidget;
class TConexao;
class TDados;
struct TCorrecaoCTe;

// The period's two dates ("edInicio", from the month's first day, and "edFim",
// today), with their calendar.
void CriarPeriodoCTe(QWidget* area, QDateEdit*& inicio, QDateEdit*& fim);

// Runs one action of a console: a failure is logged under `acao` and shown
// under `titulo`, never thrown back to the event loop.
void ExecutarAcaoCTe(const QString& titulo, const QString& acao, const std::function<void()>& f);

// "Carta de Correção": the CT-e's letters, the group, field and value, and
// "Enviar", which hands the correction to `enviar` and lists again.
void AbrirPainelCCeCTe(QWidget* dono, TConexao& conexao, int codigo, const std::function<void(const TCorrecaoCTe&)>& enviar);

// The editors' registers by their key, modal over `dono` until closed: F6
// the recipients, F7 a new carrier, F8 the vehicles (opened on their list),
// F9 the senders. Any other key opens nothing.
void AbrirCadastroDoEditor(TDados& dados, QWidget* dono, int tecla);

// The column the list is ordered and searched by.
struct TOrdemConsoleCTe {
    QString coluna = QStringLiteral("Número");
    bool decrescente = false;
    // How a column clicked for the first time starts.
    bool novaDecrescente = false;
    // The column of title `secao` among `colunas`: the same one flips the
    // direction, another starts as `novaDecrescente`; the label says it.
    // False for a title that orders nothing.
    bool Clicar(const QStringList& colunas, int secao, QLabel* rotulo);
};
