/*
 * Generates, edits and checks the installments of one payment line in a modal dialog. Each action
 * works through the installment functions on m_dados and then calls Listar, which reloads
 * m_parcelas and the grid together, so row n of the grid is entry n of the vector. An edited cell
 * goes straight to Gravar, which leaves nothing to save on concluding. Concluding, boletos and the
 * carnê panel first pass the same comparison with the line's value. The window reports its outcome
 * through the dialog result and m_dados.vChamaImpressao.
 */
#include "checkout/telas/FrmCRParcela.h"

#include "core/data/Dados.h"
#include "core/data/ModuloBoleto.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "pos/telas/KitPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "platform/db/Consulta.h"
#include "ui/reports/RelatorioHtml.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Builds a footer button whose group also decides its side: 100 and above go right, lower groups
// left. It takes no focus, so a click leaves the cursor in the field or the grid where the
// operator was working.
TBotaoPDV* Botao(QWidget* barra, const QString& nome, const QString& tecla, const QString& legenda, TFuncaoBotao funcao,
                 int grupo) {
    auto* b = new TBotaoPDV(barra);
    b->setObjectName(nome);
    b->SetTecla(tecla);
    b->SetLegenda(legenda);
    b->SetFuncao(funcao);
    b->SetGrupo(grupo);
    b->SetLado(grupo >= 100 ? ldDireita : ldEsquerda);
    b->SetLarguraAutomatica(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* Numero(QWidget* pai, const QString& nome, const QString& texto) {
    auto* e = new QLineEdit(texto, pai);
    e->setObjectName(nome);
    // Accepts up to three digits, so 0 to 999, and also an empty field, which Pedido reads as 0.
    // The validator belongs to the field and is deleted with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    e->setFixedWidth(90);
    return e;
}
}

TfrmCRParcela::TfrmCRParcela(TDados& dados, const TPedidoParcelas& pedido, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_pedido(pedido) {
    setObjectName(QStringLiteral("frmCRParcela"));
    setWindowTitle(QString::fromUtf8("Contas a Receber · Parcelas"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Contas a Receber · Parcelas"),
                                QStringLiteral("As parcelas a prazo desta venda: quantidade, intervalo, valores e vencimentos.")));
    auto* faixa = new QHBoxLayout;
    faixa->setContentsMargins(14, 10, 14, 0);
    // The double serves only to show two decimals. Checks against the total use the Decimal kept
    // in m_pedido.
    edtTotal = new QLineEdit(QString::number(pedido.vValor.ParaDouble(), 'f', 2), this);
    edtTotal->setObjectName(QStringLiteral("edtTotal"));
    edtTotal->setReadOnly(true);
    edtTotal->setFixedWidth(120);
    edtParcela = Numero(this, QStringLiteral("edtParcela"), QString::number(pedido.Parcelas));
    edtIntervalo = Numero(this, QStringLiteral("edtIntervalo"), QString::number(pedido.Intervalo));
    faixa->addWidget(new QLabel(QStringLiteral("Total"), this));
    faixa->addWidget(edtTotal);
    faixa->addWidget(new QLabel(QStringLiteral("Parcelas"), this));
    faixa->addWidget(edtParcela);
    faixa->addWidget(new QLabel(QStringLiteral("Intervalo (dias)"), this));
    faixa->addWidget(edtIntervalo);
    faixa->addStretch();
    v->addLayout(faixa);
    m_modelo = new TModeloConsulta(this);
    DBGridEh1 = new TGradeBS(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->SetBotaoIncluir(false);
    DBGridEh1->SetEnterComoTab(true);
    DBGridEh1->setModel(m_modelo);
    // Saves a row as soon as one of its cells changes. While Listar fills the model m_carregando
    // is true, so loading doesn't write the rows back or start another reload from inside this
    // one.
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (!m_carregando) Gravar(i.row());
    });
    auto* grade = new QVBoxLayout;
    grade->setContentsMargins(14, 10, 14, 0);
    grade->addWidget(DBGridEh1, 1);
    FRotTotalParcelas = new QLabel(this);
    FRotTotalParcelas->setObjectName(QStringLiteral("rotTotalParcelas"));
    FRotTotalParcelas->setAlignment(Qt::AlignRight);
    grade->addWidget(FRotTotalParcelas);
    v->addLayout(grade, 1);
    v->addWidget(CriarPainelImpressao());
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(60);
    cxGerar = Botao(rodape, QStringLiteral("cxGerar"), QStringLiteral("F2"), QStringLiteral("Gerar"), fnNovo, 1);
    cxExcluir = Botao(rodape, QStringLiteral("cxExcluir"), QStringLiteral("F3"), QStringLiteral("Excluir"), fnExcluir, 1);
    cxBoleto = Botao(rodape, QStringLiteral("cxBoleto"), QStringLiteral("F5"), QStringLiteral("Boleto"), fnProcessar, 2);
    cxCarne = Botao(rodape, QStringLiteral("cxCarne"), QStringLiteral("F6"), QString::fromUtf8("Carnê"), fnImprimir, 2);
    cxVoltar = Botao(rodape, QStringLiteral("cxVoltar"), QStringLiteral("F4"), QStringLiteral("Cancelar"), fnSair, 100);
    cxAvancar = Botao(rodape, QStringLiteral("cxAvancar"), QStringLiteral("F7"), QStringLiteral("Concluir"), fnGravar, 100);
    connect(cxGerar, &TBotaoBS::clicked, this, &TfrmCRParcela::cxGerarClick);
    connect(cxExcluir, &TBotaoBS::clicked, this, &TfrmCRParcela::cxExcluirClick);
    connect(cxVoltar, &TBotaoBS::clicked, this, &TfrmCRParcela::cxVoltarClick);
    connect(cxAvancar, &TBotaoBS::clicked, this, &TfrmCRParcela::cxAvancarClick);
    connect(cxBoleto, &TBotaoBS::clicked, this, &TfrmCRParcela::cxBoletoClick);
    connect(cxCarne, &TBotaoBS::clicked, this, &TfrmCRParcela::cxCarneClick);
    v->addWidget(rodape);
    resize(860, 600);
    InstalarFocoSublinhado(this);
    // Comes last because it fills the model, the grid's columns and the total label, which must
    // all exist. It shows what is already stored; generating waits for the show event.
    Listar();
}

// The request as typed now: sale, option, payment form and value stay those of the opening
// request, and only the count and the interval come from the fields. Text that is not a number,
// such as an empty field, gives 0.
TPedidoParcelas TfrmCRParcela::Pedido() const {
    TPedidoParcelas p = m_pedido;
    p.Parcelas = edtParcela->text().toInt();
    p.Intervalo = edtIntervalo->text().toInt();
    return p;
}

// Brings the stored installments back to the screen. It runs after generating, deleting and
// editing, also when those failed, so the grid shows what is stored and not what was attempted.
void TfrmCRParcela::Listar() {
    m_carregando = true;
    m_parcelas = ParcelasDaVenda(m_dados, m_pedido.idVenda, m_pedido.eOpcao, m_pedido.idForma);
    std::vector<QVariantList> linhas;
    Decimal soma(0, 2);
    for (const TParcela& p : m_parcelas) {
        linhas.push_back({p.Doc, p.Vencimento, QVariant::fromValue(p.Valor)});
        soma += p.Valor;
    }
    // The column order is shared with Gravar, which reads document, due date and value back as
    // columns 0, 1 and 2.
    m_modelo->Definir({QStringLiteral("DOC"), QStringLiteral("DTVENCIMENTO"), QStringLiteral("VALOR")},
                      {TTipoCampo::Texto, TTipoCampo::Data, TTipoCampo::Decimal}, std::move(linhas));
    DBGridEh1->Coluna(0)->SetTitulo(QStringLiteral("Documento"));
    DBGridEh1->Coluna(1)->SetTitulo(QStringLiteral("Vencimento"));
    DBGridEh1->Coluna(2)->SetTitulo(QStringLiteral("Valor"));
    DBGridEh1->Coluna(2)->Formato = QStringLiteral(",0.00");
    // The sum is that of the rows just loaded, so it follows each edit and can be compared with
    // the total above before concluding.
    FRotTotalParcelas->setText(QStringLiteral("Total Parcelas: ") + FormatarValorDigitado(soma));
    m_carregando = false;
}

void TfrmCRParcela::Gravar(int linha) {
    if (linha < 0 || linha >= int(m_parcelas.size())) return;
    // Starts from a copy of the loaded installment, so its code and the other fields outside the
    // grid keep their values. The copy is dropped if saving fails.
    TParcela p = m_parcelas[size_t(linha)];
    p.Doc = m_modelo->Valor(linha, 0).toString().trimmed();
    p.Vencimento = m_modelo->Valor(linha, 1).toDate();
    const QVariant valor = m_modelo->Valor(linha, 2);
    // The cell may hold a Decimal or another type after editing. A Decimal is taken as it is;
    // anything else goes through a double and is fixed at two decimals.
    p.Valor = valor.canConvert<Decimal>() ? valor.value<Decimal>() : Decimal::DeDouble(valor.toDouble(), 2);
    try {
        AlterarParcela(m_dados, p);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    // Reloads after an error as well, which replaces a refused edit with the stored values. It
    // also replaces m_parcelas, so no reference into that vector may be kept across this call.
    Listar();
}

void TfrmCRParcela::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    edtParcela->setFocus();
    if (m_gerou) return;
    // Set before the call because the question in cxGerarClick runs its own event loop, and
    // another show event in that time must not ask again. An operator who answers no can still
    // generate with F2.
    m_gerou = true;
    cxGerarClick();
}

void TfrmCRParcela::cxGerarClick() {
    // The test of the button matters for F2, which arrives through keyPressEvent and would
    // otherwise get past a disabled button and start a second generation.
    if (!cxGerar->isEnabled() || !Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Gerar Parcelas?"))) return;
    cxGerar->setEnabled(false);
    try {
        GerarParcelas(m_dados, Pedido());
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    cxGerar->setEnabled(true);
    Listar();
}

void TfrmCRParcela::cxExcluirClick() {
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza de que deseja excluir parcelas?"))) return;
    cxExcluir->setEnabled(false);
    try {
        // Deletes by the sale, option and form of the opening request; the count and interval
        // typed in the fields play no part.
        ExcluirParcelas(m_dados, m_pedido.idVenda, m_pedido.eOpcao, m_pedido.idForma);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    cxExcluir->setEnabled(true);
    Listar();
}

void TfrmCRParcela::cxAvancarClick() {
    // A difference keeps the window open, so the operator can correct the rows or generate again.
    if (ParcelasDiferemDoTotal(m_dados, m_pedido.idVenda, m_pedido.eOpcao, m_pedido.idForma, m_pedido.vValor)) return;
    // Set before the dialog closes, for whoever reads it afterwards. Here and reject are the two
    // ways out, and each writes the flag, so no value from an earlier sale is left in it.
    m_dados.vChamaImpressao = true;
    accept();
}

void TfrmCRParcela::cxVoltarClick() { reject(); }

// Builds the print choices once and leaves them hidden. cxCarneClick shows the panel, its own exit
// button hides it again, and the dialog stays open meanwhile.
QWidget* TfrmCRParcela::CriarPainelImpressao() {
    auto* painel = new TPainelBS(this);
    painel->setObjectName(QStringLiteral("pnImpressao"));
    painel->ComoCartao(clNenhuma);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 10);
    auto* faixa = new TFaixaTituloBS(painel);
    faixa->SetTitulo(QString::fromUtf8("Impressão | Orçamento"));
    v->addWidget(faixa);
    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(14, 0, 14, 0);
    // Captures by reference, which works because it is called only inside this function, while the
    // layout and the panel pointers are still in scope.
    const auto botao = [&](const QString& nome, const QString& legenda, TEstiloBotao estilo) {
        auto* b = new TBotaoBS(painel);
        b->setObjectName(nome);
        b->SetCaption(legenda);
        b->SetEstilo(estilo);
        b->setFixedSize(110, 34);
        botoes->addWidget(b);
        return b;
    };
    btnVisualizar = botao(QStringLiteral("btnVisualizar"), QStringLiteral("Visualizar"), ebPrimario);
    btnBobina = botao(QStringLiteral("btnBobina"), QStringLiteral("Bobina"), ebInfo);
    btnSairImpressao = botao(QStringLiteral("btnSairImpressao"), QStringLiteral("Sair"), ebSecundario);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(btnVisualizar, &TBotaoBS::clicked, this, [this] { ImprimirCarne(false); });
    connect(btnBobina, &TBotaoBS::clicked, this, [this] { ImprimirCarne(true); });
    connect(btnSairImpressao, &TBotaoBS::clicked, painel, &QWidget::hide);
    painel->hide();
    pnImpressao = painel;
    return painel;
}

// The installments' boletos, through the boleto module.
void TfrmCRParcela::cxBoletoClick() {
    if (ParcelasDiferemDoTotal(m_dados, m_pedido.idVenda, m_pedido.eOpcao, m_pedido.idForma, m_pedido.vValor)) return;
    QList<int> titulos;
    // Takes the codes from the last load, so the titles sent are the ones listed in the grid.
    for (const TParcela& p : m_parcelas) titulos << p.Codigo;
    if (titulos.isEmpty()) return;
    QString mensagem;
    QStringList pdfs;
    // Nothing came out: the operator cancelled, or was already told why.
    if (!ModuloBoleto().EmitirBoletosDosTitulos(titulos, QStringLiteral("Fechamento"), mensagem, pdfs))
        return void(!mensagem.isEmpty() && MostrarErro(QStringLiteral("Registro Online"), mensagem));
    // Reached only when the issue succeeded. Printing and the e-mail offer get the same titles and
    // the PDFs filled in by that call, so it has to come first.
    ModuloBoleto().ImprimirBoletos(titulos, pdfs);
    ModuloBoleto().OferecerEnvioPorEmail(titulos, pdfs);
}

void TfrmCRParcela::cxCarneClick() {
    if (ParcelasDiferemDoTotal(m_dados, m_pedido.idVenda, m_pedido.eOpcao, m_pedido.idForma, m_pedido.vValor)) return;
    // With no installments the panel stays hidden, as there would be nothing to print.
    if (!m_parcelas.empty()) pnImpressao->show();
}

void TfrmCRParcela::ImprimirCarne(bool bobina) {
    try {
        // Reads the carnê's data again instead of using m_parcelas, because it also needs the
        // customer, the seller and the sale number.
        const TCarne c = DadosDoCarne(m_dados, m_pedido.idVenda, m_pedido.eOpcao, m_pedido.idForma);
        TRelatorioHtml rel(QString::fromUtf8("Carnê"), QString::fromUtf8("Venda nº %1").arg(c.Venda));
        rel.Bobina = bobina;
        rel.AddInfo(QStringLiteral("Cliente: ") + c.Cliente);
        if (!c.Vendedor.isEmpty()) rel.AddInfo(QStringLiteral("Vendedor: ") + c.Vendedor);
        rel.AddColuna(QStringLiteral("Parcela"), QStringLiteral("DOC"), TAlinRel::raEsquerda, QString(), false);
        rel.AddColuna(QStringLiteral("Vencimento"), QStringLiteral("DTVENCIMENTO"), TAlinRel::raCentro, QStringLiteral("data"),
                      false);
        rel.AddColuna(QStringLiteral("Valor R$"), QStringLiteral("VALOR"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        size_t i = 0;
        // Presents c.Parcelas to the report as a forward cursor: rewind, end test, step and field
        // by name. The callbacks hold references to i and c, so the reading must take place while
        // both are alive, inside this block.
        TLeituraRelatorio leitura;
        leitura.campos = {QStringLiteral("DOC"), QStringLiteral("DTVENCIMENTO"), QStringLiteral("VALOR")};
        leitura.primeiro = [&] { i = 0; };
        leitura.eof = [&] { return i >= c.Parcelas.size(); };
        leitura.proximo = [&] { ++i; };
        leitura.campo = [&](const QString& nome) {
            // Needs the end test to have answered false first, since the index is not checked
            // here.
            const TParcela& p = c.Parcelas[i];
            if (nome == QLatin1String("DOC")) return TCampo(nome, p.Doc);
            if (nome == QLatin1String("DTVENCIMENTO")) return TCampo(nome, p.Vencimento);
            // A name other than the two tested above gets the value. The names must match those in
            // leitura.campos and in the columns added to the report.
            return TCampo(nome, p.Valor.ParaTexto());
        };
        rel.CarregarLeitura(leitura);
        rel.RotuloAssinatura = QStringLiteral("Assinatura do cliente");
        LogInfo(QStringLiteral("Fechamento"), QString::fromUtf8("carne impresso"),
                QStringLiteral("venda %1 | %2 parcela(s) | %3").arg(c.Venda).arg(c.Parcelas.size()).arg(bobina ? "bobina" : "A4"));
        rel.Abrir();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

// Every way of cancelling passes here: F4, Escape, the button and, as QDialog does it, closing the
// window. That makes it the one place that clears the print flag.
void TfrmCRParcela::reject() {
    m_dados.vChamaImpressao = false;
    QDialog::reject();
}

void TfrmCRParcela::keyPressEvent(QKeyEvent* e) {
    // Gets only the keys that the focused field or the grid left unhandled. Each goes to the same
    // method as its button, so both follow the same checks.
    switch (e->key()) {
    case Qt::Key_F2: return cxGerarClick();
    case Qt::Key_F3: return cxExcluirClick();
    case Qt::Key_F4: return cxVoltarClick();
    case Qt::Key_F5: return cxBoletoClick();
    case Qt::Key_F6: return cxCarneClick();
    case Qt::Key_F7: return cxAvancarClick();
    case Qt::Key_Escape: return cxVoltarClick();
    default: QDialog::keyPressEvent(e);
    }
}
