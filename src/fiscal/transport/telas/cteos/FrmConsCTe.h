#pragma once
// "CTe OS": the company's CT-e OS by period, with the new CT-e OS (numbered
// at once) and its editor, the transmission, the voiding of a number range,
// the cancellation, the recovery, the correction letter, the DACTE OS PDF
// and print, and the PDF for WhatsApp. The rules live in ConsoleCTeOS.
#include "fiscal/transport/telas/PecasConsoleCTe.h"

#include <QWidget>
#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TComponenteCTe;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmConsCTe : public QWidget {
    Q_OBJECT
public:
    TfrmConsCTe(TDados& dados, QWidget* dono);
    ~TfrmConsCTe() override;
    void AplicarFiltro();
    int CodigoAtual() const;
    QString SituacaoAtual() const;
    // The CT-e component for one operation, set up for the CT-e OS (tests: the simulated authority).
    std::function<std::unique_ptr<TComponenteCTe>()> CriarComponente;
    // Opens the editor on a CT-e OS and returns when it closes (tests drive it themselves).
    std::function<void(int codigo)> AbrirEditor;
    void OrdenarPor(int secao);
    // F5: voids a number range of the series.
    void Inutilizar(int ano, int serie, int inicio, int fim, const QString& justificativa);

    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    QLineEdit* edLocalizar = nullptr;
    QLabel* lbLocalizar = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr, *btTransmitir = nullptr, *btInutilizar = nullptr, *btCancelar = nullptr,
             *btRecuperar = nullptr, *btCCe = nullptr, *btPdf = nullptr, *btImprimir = nullptr, *btWhats = nullptr,
             *btFechar = nullptr, *btFiltrar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Novo();
    void Alterar();
    void Transmitir();
    void PainelInutilizar();
    void Cancelar();
    void Recuperar();
    void PainelCCe();
    void GerarPdf();
    void Imprimir();
    void Whats();
    void AplicarBotoes();
    void VestirColunas();
    void Executar(const QString& acao, const std::function<void()>& f);
    bool m_incluir = true, m_editar = true, m_pesquisaPorParte = false;
    // A new column starts descending.
    TOrdemConsoleCTe m_ordem{QStringLiteral("Número"), true, true};
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
};
