#pragma once
// "NFC-e": the company's consumer invoices of a period, one situation at a
// time, with a card per situation; the starting point of every action on a
// note: F5 transmit, F2 cancel, F3 void a range, F4 recover, the technical
// details with the queue's switch, and the repair of items from the XML.
#include "fiscal/nfce/PainelNFCe.h"
#include "fiscal/nfce/telas/PecasDoPainelNFCe.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QProgressBar;
class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TAbasBS;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TVeu;
struct TEnvioPainelNFCe;

// A situation card: its number and caption, filled with its colour or, when
// selected, with the colour lightened and the text in the colour itself.
class TCartaoSituacaoNFCe : public QWidget {
    Q_OBJECT
public:
    TCartaoSituacaoNFCe(int indice, QWidget* pai);
    int Numero() const { return m_numero; }
    void DefinirNumero(int n);
    void Selecionar(bool s);
    bool Selecionado() const { return m_selecionado; }
    std::function<void()> AoClicar;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int m_indice = 0, m_numero = 0;
    bool m_selecionado = false;
};

class TfrmNFCe : public QWidget {
    Q_OBJECT
public:
    TfrmNFCe(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    ~TfrmNFCe() override;

    QLineEdit* edBusca = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    QCheckBox* ckTerminal = nullptr;
    TCartaoSituacaoNFCe* cartao[PainelNFCe::kSituacoes] = {};
    TGradeBS* grade = nullptr;
    TGradeBS* gradeItens = nullptr;
    TAbasBS* abas = nullptr;
    QStackedWidget* paginas = nullptr;
    QLabel* lbContagem = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* lbEstado = nullptr;
    QLineEdit* edChave = nullptr;
    QLabel* lbTotalItens = nullptr;
    QLabel* lbTotalNota = nullptr;
    TBotaoBS* btTransmitir = nullptr;
    TBotaoBS* btCancelar = nullptr;
    TBotaoBS* btInutilizar = nullptr;
    TBotaoBS* btRecuperar = nullptr;
    TBotaoBS* btDetalhes = nullptr;
    TBotaoBS* btRecuperarItens = nullptr;
    // The voiding page and its fields.
    QFrame* pgInutilizar = nullptr;
    QLineEdit* edAno = nullptr;
    QLineEdit* edModelo = nullptr;
    QLineEdit* edSerie = nullptr;
    QLineEdit* edNumInicial = nullptr;
    QLineEdit* edNumFinal = nullptr;
    QLineEdit* edJustificativa = nullptr;
    TBotaoBS* btEnviarInutilizacao = nullptr;
    // The month page ("Gerar PDF / XML").
    // The month page for the accountant.
    TPaginaMesContador paginaMes;
    TBotaoBS* btRelatorio = nullptr;
    TBotaoBS* btMes = nullptr;

    TModeloConsulta* Modelo() const { return m_modelo; }
    TModeloConsulta* ModeloItens() const { return m_itens; }
    const PainelNFCe::TFiltroListaNFCe& Filtro() const { return m_filtro; }
    QString Situacao() const { return m_filtro.situacao; }
    int CodigoAtual() const;
    QString SerieLocal() const { return m_serieLocal; }

    // What F5 sends through and the details window, replaced by tests.
    std::function<TEnvioPainelNFCe(int nota, const QString& naGrade, bool todos)> Transmitir;
    std::function<void(int nota)> AbrirDetalhes;

public slots:
    void AtualizarListaNFCe();
    void EscolherSituacao(int indice);
    void EscolherColuna(int coluna);
    void TransmitirF5();
    void CancelarF2();
    void AbrirInutilizacao();
    void EnviarInutilizacao();
    void FecharPagina();
    void RecuperarF4();
    void RecuperarItensDoXml();
    void MostrarDetalhes();
    void RelatorioF7();
    void ImprimirF6();
    void EmailF8();
    void WhatsApp();
    void AbrirFechamentoMes();
    void GerarMes();
    void EnviarMes();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ContarSituacoesNFCe();
    void MostrarAba(int indice);
    void AoMudarLinha();
    void AplicarTerminal();
    QString Valor(const char* campo) const;
    void MostrarEnvio(const TEnvioPainelNFCe& r, bool todos);
    bool Permitido(TBotaoBS* b) const;
    void Posicionar(int codigo);
    void CentrarPagina();
    void CriarPaginaMes();
    QFrame* PaginaAberta() const;
    QString XmlDaNota(int nota) const;

    TDados& m_dados;
    bool m_editar = false;
    bool m_carregando = true;
    bool m_jaMostrou = false;
    QString m_serieLocal;
    PainelNFCe::TFiltroListaNFCe m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    TModeloConsulta* m_itens = nullptr;
    TVeu* m_veu = nullptr;
};

// The technical details of a note: its standing, its history, the queue's
// switch (for users who may edit on the panel) and a sweep forced now.
void ExibirDetalhesTecnicosNFCe(TDados& dados, int nota, bool podeEditar, QWidget* dono);
