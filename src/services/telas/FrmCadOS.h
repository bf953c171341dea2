#pragma once
// "Ordem de Serviço": the editor of one order in three modes — a new order
// (already stored), an order altered, an order only viewed. The header, the
// lines of the three kinds with the barcode box, the discounts and totals,
// the object of the service laid out by the type's nature, the finance page
// (payments, parcels, refund) and the footer actions: finish (F3), bill (F8),
// receive (F9), a new product (F4) or person (F5) in their registers. The
// service lines are started (F6) and finished (F7) in the line grid itself.
#include "services/os/EdicaoOS.h"
#include "services/os/ExecucaoOS.h"
#include "services/telas/PaginasExecucaoOS.h"

#include <QDialog>
#include <QHash>

class QGridLayout;
class QLabel;
class QPainter;
class QTabWidget;
class TBotaoBS;
class TCampoLista;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTabBar;
class TDados;
class TGradeBS;
class TListaDeClientesBS;
class TCadastrosDoEditor;

enum class TModoCadOS { Inclusao, Alteracao, Visualizacao };

class TfrmCadOS : public QDialog {
    Q_OBJECT
public:
    TfrmCadOS(TDados& dados, int os, TModoCadOS modo, QWidget* dono = nullptr);
    ~TfrmCadOS() override;

    int OS() const { return m_os; }
    // Writes the header when it was edited; false with the reason shown.
    bool GravarCabecalho();
    void LancarCodigoDeBarras();
    void ExcluirLinha();
    // A cell typed in the line grid (its row and column, the text left in
    // it): stored through the line's rules, then the grid read again — a
    // refusal is said and the stored line shown as it was.
    void GravarCelula(int linha, int coluna, const QString& texto);
    // An empty line at the grid's end (Insert, or Down on the last line),
    // typed by its code or, with the live list, its description.
    void NovaLinha();
    // After a line is stored: when its product has grades, the picker, and
    // the grade chosen with its price into the line (Esc keeps the price).
    void EscolherGradeDoItem(int item);
    // Ctrl+W and its button: the order to the customer by WhatsApp.
    void EnviarWhats();
    void Finalizar();
    // Before concluding: services still running, priced services without a
    // technician, technicians without a commission rate; each asked, "Não" stops.
    bool ConfirmarPendenciasDaConclusao();
    // The header's end date and time set to now and written.
    bool MarcarTermino();
    bool BotaoAoAlcance(const QString& nome) const;
    void Faturar();
    void Receber();
    // "Execução da O.S" (its button): services started and finished, hours, extra fields.
    void AbrirExecucao();
    // F6 / F7: the service of the line grid's current line started or finished.
    void IniciarServico();
    void FinalizarServico();
    // A click on a line's cell: "Concluído Em" finishes a service in progress
    // and starts any other.
    void ClicarNaLinha(int linha, int coluna);
    // The "Técnico" cell of a service line: its code asked and stored.
    void EscolherTecnicoDaLinha(int linha);
    // F4 / F5: the product and people registers, for the users allowed.
    TCadastrosDoEditor& Cadastros() { return *m_cadastros; }
    void RecarregarOS();
    QString Aba() const;
    // The finance page's lists, read again.
    void CarregarFinanceiro();
    // Refunds the selected payment (button "Estornar" or its action cell).
    void EstornarPagamento();
    // F2: the header (when edited, after asking) and the extra fields saved.
    void Gravar();
    // The timeline, hours, checklist, attachments and extra-field pages.
    TPaginasExecucaoOS* Execucao() const { return m_paginas; }
    // The nature the object panel is laid out for (N, E, V or I).
    QString NaturezaObjeto() const { return m_natureza; }

    QLineEdit *edtCliente = nullptr, *edtNome = nullptr, *edtDescricao = nullptr, *edtSerie = nullptr,
              *edtProduto = nullptr, *edtDescServicos = nullptr, *edtDescPecas = nullptr;
    // The discounts' other halves: the value of services and parts, and the
    // materials' percentage and value.
    QLineEdit *edtVlDescServicos = nullptr, *edtVlDescPecas = nullptr, *edtDescMateriais = nullptr, *edtVlDescMateriais = nullptr;
    // The customer's phone and document, and when the work starts, is
    // promised and ends (dates dd/mm/aaaa, times hh:mm).
    QLineEdit *edtFone = nullptr, *edtDocumento = nullptr, *edtDataInicio = nullptr, *edtHoraInicio = nullptr, *edtPrevisao = nullptr,
              *edtDataTermino = nullptr, *edtHoraTermino = nullptr;
    // The customers matching the name typed.
    TListaDeClientesBS* lstClientes = nullptr;
    // The object of the service beyond its description and serial.
    QLineEdit *edtMarca = nullptr, *edtModelo = nullptr, *edtAno = nullptr, *edtKm = nullptr, *edtPlaca = nullptr;
    QPlainTextEdit *memProblema = nullptr, *memLaudo = nullptr;
    QLabel *lblTipo = nullptr, *lblTituloObjeto = nullptr, *lblTituloProblema = nullptr, *lblTituloLaudo = nullptr;
    TCampoLista* cpAtendente = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TGradeBS *dgPagtos = nullptr, *dgParcelas = nullptr;
    TBotaoBS* btnEstornarPagto = nullptr;
    // "Agendado para": the agenda's technician, date and time.
    QLineEdit *edtTecnicoAgenda = nullptr, *edtDataAgenda = nullptr, *edtHoraAgenda = nullptr;
    QPlainTextEdit* memObs = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* dgItens = nullptr;
    // Hidden: their enabled state says whether F6 / F7 act on the current line.
    QWidget *cxAbrir = nullptr, *cxFechar = nullptr;
    QLabel *lblSituacao = nullptr, *lblServicos = nullptr, *lblPecas = nullptr, *lblMateriais = nullptr, *lblTotal = nullptr,
           *lblFinanceiro = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void MontarCabecalho(QWidget* area);
    void MontarItens(QWidget* area);
    void MontarRodape();
    QLineEdit* CampoDoCabecalho(QWidget* pai, const char* nome, int max);
    QPlainTextEdit* MemoDoCabecalho(QWidget* pai, const char* nome);
    QWidget* MontarObjeto(QWidget* pai);
    QWidget* MontarFinanceiro(QWidget* pai);
    // The object panel's fields for the nature: none, only the description
    // (real estate), the vehicle's (with KM, year, plate) or the equipment's.
    void DisporObjeto();
    // The type's description, section captions and object nature, read again
    // only when the order or its type changed.
    void AplicarTipo();
    void CarregarAtendentes();
    // The customer's code, name, document and phone into the header boxes,
    // then the notice of the customer's other orders still under warranty.
    void AplicarCliente(int cliente);
    // Keys and leaving of the name box drive the customers' list.
    bool FiltrarNome(QEvent* e);
    // The start, promise and end boxes read into the header; false with the reason shown.
    bool LerDatas(TCabecalhoOS& c);
    void DesenharAcaoDoPagamento(QPainter* p, const QRect& r, const QModelIndex& i);
    bool PodeEstornar() const;
    // The finance lists share their free width by weight.
    void AjustarColunasDaTela();
    void CarregarLinhas();
    void MostrarTotais();
    void AplicarDesconto(QLineEdit* campo, const QString& tipo, bool percentual = true);
    // Which line cells are typed on the current tab, and the live product
    // list of the description column (none on materials, free text there).
    void PrepararColunas();
    // The letters typed in the description column filter the product list;
    // its first product is the one proposed for the line.
    QString DigitadoNaDescricao(const QString& texto);
    bool AprovarOrcamento();
    // The agenda boxes read into the header; false with the reason shown.
    bool LerAgenda(TCabecalhoOS& c);
    void ConferirConflitoAgenda();
    void Habilitar();
    // F6/F7 follow the current line's state: not started or finished → F6,
    // in progress → F7; nothing while only viewing or off a service line.
    void HabilitarServicoDaLinha();
    // The current line's execution state, when it is a service line.
    const ExecucaoOS::TServicoOS* ServicoAtual() const;
    // After a register closed: the attendants read again, the choice kept.
    void RecarregarListasDePessoas();

    TDados& m_dados;
    int m_os = 0;
    TModoCadOS m_modo;
    TCabecalhoOS m_cab;
    bool m_editado = false, m_carregando = false;
    QStandardItemModel* m_linhas = nullptr;
    class TModeloConsulta* m_produtos = nullptr;
    class TFonteDados* m_fonteProdutos = nullptr;
    int m_nova = -1;       // row of the line being typed, not stored yet
    int m_proposto = 0;    // product the description's letters found
    bool m_porParte = false, m_enchendo = false;
    QList<TLinhaOS> m_lista;
    QHash<int, ExecucaoOS::TServicoOS> m_servicos;  // execution state by line code (services tab)
    TCadastrosDoEditor* m_cadastros = nullptr;
    QStandardItemModel *m_pagtos = nullptr, *m_parcelas = nullptr;
    QList<TPagamentoDaOS> m_listaPagtos;
    QList<int> m_atendentes;  // codes behind cpAtendente's items (0: nobody)
    QString m_natureza = QStringLiteral("E");
    int m_tipoAplicadoOS = -1, m_tipoAplicadoTipo = -1;
    QWidget* m_caixasObjeto[7] = {};  // Descrição, Marca, Modelo, KM, Nº Série, Ano, Placa
    QGridLayout* m_gradeObjeto = nullptr;
    TPaginasExecucaoOS* m_paginas = nullptr;
};
