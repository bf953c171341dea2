#pragma once
// "Emissão de MDF-e": the modal editor of one road manifest: transport,
// route, carried documents, totals and predominant product; F2 saves (and
// says what is still missing to transmit), F3 transmits (TTransmissaoMDFe),
// F4 prints the DAMDFE, F9 opens the complements. The rules live in
// EditorMDFe, TransmissaoMDFe and ConsoleMDFe.
#include "fiscal/transport/DmMDFe.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QSpinBox;
class QCheckBox;
class TBotaoBS;
class TGradeBS;
class TModeloConsulta;
class TLinhasDigitadas;
class TDados;
class TfrmImportarMDFe;
struct TCabecalhoMDFe;

class TfrmCadMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmCadMDFe(TDados& dados, int codigo, QWidget* dono);
    // The MDF-e settings for one operation (tests: the simulated authority).
    std::function<TComponenteMDFe()> CriarComponente;
    // F6, F7, F8: the recipients, a new carrier, the vehicles (tests: a stand-in).
    std::function<void(int tecla)> AbrirCadastro;
    // F5: the import window, modal (tests: driven in place).
    std::function<void(TfrmImportarMDFe&)> AbrirImportacao;
    bool Gravar();
    void Transmitir();
    void Imprimir();
    void Complementos();
    // F10: the insurers and their endorsements.
    void Seguradoras();
    void Importar();

    QSpinBox* edNumero = nullptr;
    QLabel* lbEmitente = nullptr;
    QComboBox *cbTransportador = nullptr, *cbMotorista = nullptr, *cbPlaca = nullptr, *cbUFInicio = nullptr, *cbUFFim = nullptr,
              *cbOrigem = nullptr, *cbDestino = nullptr, *cbTipoMDFe = nullptr, *cbTipo = nullptr;
    QCheckBox* ckCargaPropria = nullptr;
    QLineEdit *edProduto = nullptr, *edNcm = nullptr;
    // "Totais", "Informações do Fisco", "Informações do Contribuinte", "Adicionais".
    QTabWidget* abasEditor = nullptr;
    QComboBox *cbUnidadeCarga = nullptr, *cbTipoCarga = nullptr, *cbCategoria = nullptr, *cbRespVP = nullptr;
    QLineEdit *edCodBarra = nullptr, *edCodAgPg = nullptr;
    QPlainTextEdit *edInfFisco = nullptr, *edInfCpl = nullptr;
    QDateTimeEdit* edInicioViagem = nullptr;
    QCheckBox *ckCanalVerde = nullptr, *ckCarregaPosterior = nullptr, *ckAltoDesempenho = nullptr;
    // The carried documents ("Número", "Chave", "Destinatário", "Valor", "Peso") and the
    // route's states, typed in their rows: Insert, Down on the last row or the "+" corner
    // opens a row at the end, each cell is stored as it is left, Esc gives up a row not yet
    // stored, CTRL + Delete removes the current one.
    TGradeBS *gradeDocumentos = nullptr, *gradePercurso = nullptr;
    TBotaoBS *btGravar = nullptr, *btTransmitir = nullptr, *btImprimir = nullptr, *btComplementos = nullptr, *btImportar = nullptr, *btSeguro = nullptr, *btSair = nullptr,
             *btDestinatario = nullptr, *btTransportador = nullptr, *btVeiculos = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Carregar();
    void CarregarItens();
    void CarregarCidades(QComboBox* cidades, const QString& uf, int atual);
    void CarregarMotoristas(int atual);
    // The pickers read again after a register closed, each keeping its choice.
    void CarregarListas();
    void AplicarSituacaoNaTela();
    // After F5: what the import wrote into the stored manifest, between the two readings.
    void AplicarImportacao(const TCabecalhoMDFe& antes, const TCabecalhoMDFe& depois);
    QWidget* CriarAbas(QWidget* area);
    bool Executar(const QString& acao, const std::function<void()>& f);
    // The header as typed, stored through `tentar` (which shows a refusal); `falta` says what transmission still lacks.
    bool GravarCabecalho(QString& falta, const std::function<bool(const std::function<void()>&)>& tentar);
    QWidget* CriarGrades(QWidget* area);
    void PrepararColunas();
    void AjustarColunas();
    void GravarDocumento(int linha);
    void GravarPercurso(int linha);
    // A route row opened on a manifest not stored with its carrier and final state: the header goes first.
    bool PercursoPodeComecar();
    TDados& d;
    int m_codigo;
    QString m_situacao;
    TLinhasDigitadas *m_documentos = nullptr, *m_percurso = nullptr;
};
