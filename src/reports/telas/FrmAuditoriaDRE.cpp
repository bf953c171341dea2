#include "reports/telas/FrmAuditoriaDRE.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "reports/dre/DRE.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString Titulo = QStringLiteral("Auditoria da DRE");
const QString DuasLinhas = QStringLiteral("\n\n");

TAbaAuditoria Aba(int i) { return static_cast<TAbaAuditoria>(i); }

// A typed money value, or nothing when it is not a number.
std::optional<Decimal> Digitado(const QLineEdit* e) { return Decimal::LerDigitado(e->text()); }

QLineEdit* CampoValor(QWidget* dono, const QString& nome, const QString& texto) {
    auto* e = new QLineEdit(texto, dono);
    e->setObjectName(nome);
    e->setMaxLength(18);
    e->setFixedWidth(110);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QWidget* Entradas(QWidget* dono, const QList<QWidget*>& itens) {
    auto* w = new QWidget(dono);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* i : itens) h->addWidget(i);
    h->addStretch(1);
    return w;
}

QLabel* Rotulo(QWidget* dono, const QString& t) { return new QLabel(t, dono); }

// Runs a correction; an error is shown after its prefix and the lists stay as they were.
bool Tentar(const QString& prefixo, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Avisar(Titulo, prefixo + DuasLinhas + MensagemDaExcecao(e));
        return false;
    }
}
}  // namespace

TfrmAuditoriaDRE::TfrmAuditoriaDRE(TDados& dados, QWidget* dono) : QDialog(dono), FDados(dados) {
    setObjectName(QStringLiteral("TfrmAuditoriaDRE"));
    setWindowTitle(QStringLiteral("DRE - Auditoria dos Dados"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(1240, 680);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 0);
    auto* cabecalho = new QLabel(QStringLiteral("DRE - Auditoria dos Dados"), this);
    QFont f = cabecalho->font();
    f.setPointSize(14);
    f.setBold(true);
    cabecalho->setFont(f);
    v->addWidget(cabecalho);
    v->addWidget(new QLabel(QStringLiteral("O que distorce a DRE, por assunto: devoluções, títulos, custo e classificação. "
                                           "Corrija na própria lista."), this));
    lbResumo = new QLabel(QStringLiteral("Conferindo..."), this);
    lbResumo->setObjectName(QStringLiteral("lbResumo"));
    lbResumo->setWordWrap(true);
    lbResumo->setStyleSheet(QStringLiteral("QLabel{background:#F1F4F8;border:1px solid #D8DEE6;border-radius:6px;padding:8px;}"));
    v->addWidget(lbResumo);
    FPaginas = new QTabWidget(this);
    FPaginas->setObjectName(QStringLiteral("pcAbas"));
    v->addWidget(FPaginas, 1);

    FPaginas->addTab(CriarPagina(0, QStringLiteral("Devoluções lançadas no caixa numa conta de despesa: a DRE as soma como despesa. "
                                                   "A correção só troca a conta do lançamento."),
                                 nullptr, QStringLiteral("F2 · Corrigir todas"), {}),
                     QStringLiteral("1 · Devolucoes em conta de despesa"));
    cbConta = new QComboBox(this);
    cbConta->setObjectName(QStringLiteral("cbConta"));
    cbConta->setMinimumWidth(320);
    FPaginas->addTab(CriarPagina(1, QStringLiteral("Títulos a pagar sem conta do plano, nem no título nem no pagamento: ficam fora da DRE."),
                                 Entradas(this, {Rotulo(this, QStringLiteral("Conta:")), cbConta}), QStringLiteral("F2 · Aplicar ao titulo"),
                                 QStringLiteral("F3 · Todos do fornecedor")),
                     QStringLiteral("2 · Titulos sem conta do plano"));
    edtCusto = CampoValor(this, QStringLiteral("edtCusto"), QStringLiteral("0,00"));
    FPaginas->addTab(CriarPagina(2, QStringLiteral("Produtos vendidos no ano sem custo nenhum: o CMV sai menor e a margem maior do que são."),
                                 Entradas(this, {Rotulo(this, QStringLiteral("Custo unitário:")), edtCusto}), QStringLiteral("F2 · Gravar custo"),
                                 QStringLiteral("F3 · Aplicar sugeridos")),
                     QStringLiteral("3 · Produtos vendidos sem custo"));
    cbGrupo = new QComboBox(this);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    for (const TGrupoAuditoria& g : GruposDaAuditoria()) cbGrupo->addItem(g.Legenda);
    cbGrupo->setCurrentIndex(-1);
    FPaginas->addTab(CriarPagina(3, QStringLiteral("Contas do plano sem grupo da DRE: o que é lançado nelas não entra em linha nenhuma."),
                                 Entradas(this, {Rotulo(this, QStringLiteral("Grupo:")), cbGrupo}), QStringLiteral("F2 · Classificar"), {}),
                     QStringLiteral("4 · Contas sem grupo"));
    edtNovoCusto = CampoValor(this, QStringLiteral("edtNovoCusto"), QStringLiteral("0,00"));
    edtFator = CampoValor(this, QStringLiteral("edtFator"), {});
    FPaginas->addTab(CriarPagina(4, QStringLiteral("Custo mais de dez vezes o preço de venda: quase sempre vírgula perdida ou custo da caixa."),
                                 Entradas(this, {Rotulo(this, QStringLiteral("Custo correto:")), edtNovoCusto,
                                              Rotulo(this, QStringLiteral("Fator:")), edtFator}),
                                 QStringLiteral("F2 · Gravar"), QStringLiteral("F3 · Dividir e gravar")),
                     QStringLiteral("5 · Custo irreal"));
    FPaginas->addTab(CriarPagina(5, QStringLiteral("Vendas finalizadas sem item nenhum: contam no ticket médio sem ter vendido nada."),
                                 nullptr, QStringLiteral("F2 · Marcar como canceladas"), {}),
                     QStringLiteral("6 · Vendas vazias"));
    FPaginas->addTab(CriarPagina(6, QStringLiteral("NFC-e autorizadas de vendas canceladas no sistema: continuam válidas na SEFAZ."),
                                 nullptr, QStringLiteral("F2 · Imprimir a lista"), {}),
                     QStringLiteral("7 · NFC-e órfãs"));

    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(56);
    CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Atualizar"), QStringLiteral("Confere de novo a aba aberta"), [this] { Recarregar(); },
                       fnAtualizar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a auditoria"), [this] { reject(); }, fnSair);
    v->addWidget(rodape);
    connect(FPaginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (FIniciado && i >= 0 && !FAbas[i].FCarregada) CarregarAba(i);
    });
}

QWidget* TfrmAuditoriaDRE::CriarPagina(int aba, const QString& explicacao, QWidget* entradas, const QString& legenda1,
                                       const QString& legenda2) {
    TAba& a = FAbas[aba];
    auto* pagina = new QWidget(this);
    auto* v = new QVBoxLayout(pagina);
    auto* texto = new QLabel(explicacao, pagina);
    texto->setWordWrap(true);
    v->addWidget(texto);
    auto* barra = new QWidget(pagina);
    barra->setFixedHeight(50);
    a.Botao1 = CriarBotaoDaFuncao(barra, legenda1, {}, [this] { Acao1(); }, aba == 6 ? fnImprimir : fnGravar);
    a.Botao1->setObjectName(QStringLiteral("btnAcao1_%1").arg(aba));
    if (!legenda2.isEmpty()) {
        a.Botao2 = CriarBotaoDaFuncao(barra, legenda2, {}, [this] { Acao2(); }, fnProcessar);
        a.Botao2->setObjectName(QStringLiteral("btnAcao2_%1").arg(aba));
    }
    if (entradas) {
        entradas->setParent(pagina);
        v->addWidget(entradas);
    }
    v->addWidget(barra);
    a.Modelo = new QStandardItemModel(pagina);
    a.Grade = new TGradeBS(pagina);
    a.Grade->setObjectName(QStringLiteral("grade%1").arg(aba));
    a.Grade->setModel(a.Modelo);
    a.Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    a.Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    a.Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(a.Grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, aba] { Selecionou(aba); });
    v->addWidget(a.Grade, 1);
    return pagina;
}

void TfrmAuditoriaDRE::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!FIniciado) Iniciar();
}

void TfrmAuditoriaDRE::Iniciar() {
    FIniciado = true;
    LogPasso(QStringLiteral("AuditoriaDRE"), QStringLiteral("abrir auditoria"));
    try {
        cbConta->clear();
        for (const TContaDoPlano& c : LerContasDeDespesa(FDados.Conexao)) cbConta->addItem(c.Descricao, c.Codigo);
        cbConta->setCurrentIndex(-1);
        EscreverResumo();
        CarregarAba(AbaAtual());
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("AuditoriaDRE"), QStringLiteral("abrir auditoria"), MensagemDaExcecao(e));
        Avisar(Titulo, QStringLiteral("Nao foi possivel montar a auditoria:") + DuasLinhas + MensagemDaExcecao(e));
    }
}

int TfrmAuditoriaDRE::AbaAtual() const { return FPaginas->currentIndex(); }

TContagemAuditoria TfrmAuditoriaDRE::Contagem(int aba) const {
    const TAuditorDRE auditor(FDados.Conexao, FDados.idEmpresa);
    switch (Aba(aba)) {
    case TAbaAuditoria::Devolucoes: return auditor.ContarDevolucoes();
    case TAbaAuditoria::Titulos: return auditor.ContarTitulos();
    case TAbaAuditoria::SemCusto: return auditor.ContarProdutos();
    case TAbaAuditoria::Contas: return auditor.ContarContas();
    case TAbaAuditoria::CustoIrreal: return auditor.ContarCustoIrreal();
    case TAbaAuditoria::VendasVazias: {
        // Empty sales move no money: only how many can be cancelled counts.
        TContagemAuditoria c;
        c.Qtd = FAbas[aba].Lista.Corrigiveis();
        return c;
    }
    case TAbaAuditoria::NfceOrfas: return auditor.ContarNfceOrfas();
    }
    return {};
}

void TfrmAuditoriaDRE::CarregarAba(int aba) {
    if (aba < 0 || aba >= QtdAbasAuditoria) return;
    TAba& a = FAbas[aba];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        a.Lista = LerListaAuditoria(FDados.Conexao, FDados.idEmpresa, Aba(aba));
        const TContagemAuditoria c = Contagem(aba);
        a.FQtd = c.Qtd;
        a.FValor = c.Valor;
        a.FCarregada = true;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        Avisar(Titulo, QStringLiteral("Nao foi possivel conferir:") + DuasLinhas + MensagemDaExcecao(e));
        return;
    }
    a.Modelo->clear();
    a.Modelo->setHorizontalHeaderLabels(a.Lista.Titulos);
    for (const TLinhaAuditoria& r : a.Lista.Linhas) {
        QList<QStandardItem*> itens;
        for (const QString& t : r.Textos) itens << new QStandardItem(t);
        for (int col : a.Lista.Valores) itens[col]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        a.Modelo->appendRow(itens);
    }
    a.Grade->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    const bool vendas = Aba(aba) == TAbaAuditoria::VendasVazias;
    FPaginas->setTabText(aba, LegendaDaAba(Aba(aba), a.FQtd, vendas ? static_cast<int>(a.Lista.Linhas.size()) : -1));
    a.Botao1->setEnabled(a.FQtd > 0 || (aba >= 1 && aba <= 4));
    if (!a.Lista.Linhas.empty()) a.Grade->setCurrentIndex(a.Modelo->index(0, 0));
    QApplication::restoreOverrideCursor();
    EscreverResumo();
}

void TfrmAuditoriaDRE::EscreverResumo() {
    QList<bool> carregadas;
    QList<Decimal> valores;
    for (const TAba& a : FAbas) {
        carregadas << a.FCarregada;
        valores << a.FValor;
    }
    lbResumo->setText(TextoDoResumo(carregadas, valores));
}

const TLinhaAuditoria* TfrmAuditoriaDRE::Linha(int aba) const {
    const int i = FAbas[aba].Grade->currentIndex().row();
    return i >= 0 && i < static_cast<int>(FAbas[aba].Lista.Linhas.size()) ? &FAbas[aba].Lista.Linhas[i] : nullptr;
}

void TfrmAuditoriaDRE::SelecionarLinha(int aba, int linha) { FAbas[aba].Grade->setCurrentIndex(FAbas[aba].Modelo->index(linha, 0)); }

void TfrmAuditoriaDRE::Selecionou(int aba) {
    const TLinhaAuditoria* r = Linha(aba);
    if (!r) return;
    if (Aba(aba) == TAbaAuditoria::Contas) cbGrupo->setCurrentIndex(GrupoPreSelecionado(r->Nome));
    if (Aba(aba) == TAbaAuditoria::CustoIrreal) {
        edtNovoCusto->setText(QStringLiteral("0,00"));
        edtFator->setText(FatorDaCausa(r->Nome));
    }
}

void TfrmAuditoriaDRE::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return Acao1();
    case Qt::Key_F3: return Acao2();
    case Qt::Key_F5: return Recarregar();
    default: QDialog::keyPressEvent(e);
    }
}

void TfrmAuditoriaDRE::Acao1() {
    const int aba = AbaAtual();
    if (!FAbas[aba].Botao1->isEnabled()) return;
    switch (Aba(aba)) {
    case TAbaAuditoria::Devolucoes: return CorrigirDevolucoes();
    case TAbaAuditoria::Titulos: return AplicarAoTitulo();
    case TAbaAuditoria::SemCusto: return GravarCusto();
    case TAbaAuditoria::Contas: return ClassificarConta();
    case TAbaAuditoria::CustoIrreal: return CorrigirCusto(false);
    case TAbaAuditoria::VendasVazias: return CancelarVendasVazias();
    case TAbaAuditoria::NfceOrfas: return ImprimirNfce();
    }
}

void TfrmAuditoriaDRE::Acao2() {
    switch (Aba(AbaAtual())) {
    case TAbaAuditoria::Titulos: return TodosDoFornecedor();
    case TAbaAuditoria::SemCusto: return AplicarSugeridos();
    case TAbaAuditoria::CustoIrreal: return CorrigirCusto(true);
    default: return;
    }
}

void TfrmAuditoriaDRE::CorrigirDevolucoes() {
    const int linhas = FAbas[0].FQtd;
    if (!Confirmar(Titulo, QStringLiteral("Reclassificar %1 lancamento(s) de devolucao para a conta de DEVOLUCAO DE MERCADORIA?").arg(linhas) +
                               DuasLinhas + QStringLiteral("Os valores de entrada e saida NAO sao alterados: muda apenas a conta em que o "
                                                           "lancamento aparece. O saldo do caixa fica igual.")))
        return;
    int n = 0;
    if (!Tentar(QStringLiteral("Nao foi possivel corrigir:"),
                [&] { n = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).CorrigirDevolucoes(); }))
        return;
    CarregarAba(0);
    Informar(Titulo, QStringLiteral("%1 lancamento(s) reclassificado(s).").arg(n));
}

void TfrmAuditoriaDRE::AplicarAoTitulo() {
    const TLinhaAuditoria* r = Linha(1);
    if (!r) return;
    const int conta = cbConta->currentData().toInt();
    if (conta <= 0) {
        Avisar(Titulo, QStringLiteral("Escolha a conta antes de aplicar."));
        cbConta->setFocus();
        return;
    }
    bool mudou = false;
    if (!Tentar(QStringLiteral("Nao foi possivel classificar:"),
                [&] { mudou = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).ClassificarTitulo(r->Chave, conta); }))
        return;
    if (mudou) CarregarAba(1);
}

void TfrmAuditoriaDRE::TodosDoFornecedor() {
    const TLinhaAuditoria* r = Linha(1);
    if (!r) return;
    const int conta = cbConta->currentData().toInt();
    if (conta <= 0) {
        Avisar(Titulo, QStringLiteral("Escolha a conta antes de aplicar."));
        cbConta->setFocus();
        return;
    }
    if (!Confirmar(Titulo, QStringLiteral("Aplicar a conta escolhida a TODOS os titulos sem classificacao de %1?").arg(r->Nome))) return;
    const int fornecedor = r->Fornecedor;
    int n = 0;
    if (!Tentar(QStringLiteral("Nao foi possivel classificar:"),
                [&] { n = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).ClassificarPorFornecedor(fornecedor, conta); }))
        return;
    CarregarAba(1);
    Informar(Titulo, QStringLiteral("%1 titulo(s) classificado(s).").arg(n));
}

void TfrmAuditoriaDRE::GravarCusto() {
    const TLinhaAuditoria* r = Linha(2);
    if (!r) return;
    const std::optional<Decimal> custo = Digitado(edtCusto);
    if (!custo || *custo <= Decimal()) {
        Avisar(Titulo, QStringLiteral("Digite o custo unitario do produto."));
        edtCusto->setFocus();
        return;
    }
    if (r->Preco > Decimal() && *custo > r->Preco &&
        !Confirmar(Titulo, QStringLiteral("O custo digitado (%1) e MAIOR que o preco de venda (%2).").arg(ValorBrasileiro(*custo), ValorBrasileiro(r->Preco)) +
                               DuasLinhas + QStringLiteral("Gravar assim mesmo?")))
        return;
    bool mudou = false;
    const int produto = r->Chave;
    if (!Tentar(QStringLiteral("Nao foi possivel gravar o custo:"),
                [&] { mudou = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).GravarCustoProduto(produto, *custo); }))
        return;
    if (!mudou) return;
    edtCusto->setText(QStringLiteral("0,00"));
    CarregarAba(2);
}

void TfrmAuditoriaDRE::AplicarSugeridos() {
    if (!Confirmar(Titulo, QStringLiteral("Gravar o custo da ULTIMA COMPRA em todos os produtos que estao sem custo e tem compra registrada?") +
                               DuasLinhas + QStringLiteral("Produto sem compra nao e tocado: nao ha de onde tirar o valor.")))
        return;
    int n = 0;
    if (!Tentar(QStringLiteral("Nao foi possivel aplicar:"),
                [&] { n = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).AplicarCustosSugeridos(); }))
        return;
    CarregarAba(2);
    Informar(Titulo, QStringLiteral("%1 produto(s) com custo gravado pela ultima compra.").arg(n));
}

void TfrmAuditoriaDRE::ClassificarConta() {
    const TLinhaAuditoria* r = Linha(3);
    if (!r) return;
    const int escolha = cbGrupo->currentIndex();
    if (escolha < 0) {
        Avisar(Titulo, QStringLiteral("Escolha o grupo antes de classificar."));
        cbGrupo->setFocus();
        return;
    }
    const TGrupoAuditoria& g = GruposDaAuditoria()[escolha];
    bool mudou = false;
    if (!Tentar(QStringLiteral("Não foi possível classificar a conta:"),
                [&] { mudou = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).ClassificarConta(r->Chave, g.Grupo, g.Subgrupo); }))
        return;
    if (mudou) CarregarAba(3);
}

void TfrmAuditoriaDRE::CorrigirCusto(bool dividir) {
    const TLinhaAuditoria* r = Linha(4);
    if (!r) return;
    Decimal custo;
    if (dividir) {
        const std::optional<Decimal> fator = Digitado(edtFator);
        if (!fator || *fator <= Decimal::DeInteiro(1)) {
            Avisar(Titulo, QStringLiteral("O fator precisa ser maior que 1. Use 100 quando a vírgula se perdeu, ou o número de unidades "
                                          "da caixa."));
            edtFator->setFocus();
            return;
        }
        custo = r->Custo.Dividido(*fator, 4);
    } else {
        custo = Digitado(edtNovoCusto).value_or(Decimal());
    }
    if (custo <= Decimal()) {
        Avisar(Titulo, QStringLiteral("Informe o custo correto ou o fator de divisão."));
        return;
    }
    if (r->Preco > Decimal() && custo > r->Preco &&
        !Confirmar(Titulo, QStringLiteral("O custo (%1) continua MAIOR que o preço de venda (%2).").arg(ValorBrasileiro(custo), ValorBrasileiro(r->Preco)) +
                               DuasLinhas + QStringLiteral("Gravar assim mesmo?")))
        return;
    bool mudou = false;
    const int produto = r->Chave;
    if (!Tentar(QStringLiteral("Não foi possível gravar o custo:"),
                [&] { mudou = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).CorrigirCustoProduto(produto, custo); }))
        return;
    if (!mudou) return;
    edtNovoCusto->setText(QStringLiteral("0,00"));
    CarregarAba(4);
}

void TfrmAuditoriaDRE::CancelarVendasVazias() {
    const int n = FAbas[5].Lista.Corrigiveis();
    if (!Confirmar(Titulo, QStringLiteral("Marcar como CANCELADAS as %1 venda(s) finalizadas sem item nenhum?").arg(n) + DuasLinhas +
                               QStringLiteral("Elas não têm produto, nota fiscal, título nem forma de pagamento: não há valor a perder. "
                                              "Elas saem da conta do ticket médio.")))
        return;
    int feitas = 0;
    if (!Tentar(QStringLiteral("Não foi possível cancelar:"),
                [&] { feitas = TAuditorDRE(FDados.Conexao, FDados.idEmpresa).CancelarVendasVazias(); }))
        return;
    CarregarAba(5);
    Informar(Titulo, QStringLiteral("%1 venda(s) marcada(s) como cancelada(s).").arg(feitas));
}

void TfrmAuditoriaDRE::ImprimirNfce() {
    Tentar(QStringLiteral("Nao foi possivel imprimir:"), [&] {
        TRelatorioHtml r(QStringLiteral("NFC-e autorizadas de vendas canceladas"), QStringLiteral("Levantamento da auditoria da DRE"));
        r.AddInfo(QStringLiteral("A venda foi cancelada no sistema e a NFC-e continua VÁLIDA na SEFAZ. O prazo de cancelamento junto ao "
                                 "Fisco já passou: leve esta lista ao contador."));
        r.AddColuna(QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Número"), QStringLiteral("NUMERO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QStringLiteral("Série"), QStringLiteral("SERIE"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QStringLiteral("Chave"), QStringLiteral("CHAVE"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QStringLiteral("Venda"), QStringLiteral("VENDA"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QStringLiteral("Cancelada em"), QStringLiteral("CANCELADA"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Valor R$"), QStringLiteral("VALOR"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        TConsulta q = LerNfceOrfasParaImpressao(FDados.Conexao, FDados.idEmpresa);
        r.CarregarDataset(q);
        if (r.QtdLinhas() > 0) r.Abrir();
    });
}
