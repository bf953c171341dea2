#include "fiscal/transport/telas/mdfe/FrmComplementosMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "fiscal/transport/telas/mdfe/LinhasDigitadas.h"
#include "fiscal/transport/telas/mdfe/TentarNaJanela.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using JanelasMDFe::Tentar;
using EditorMDFe::TListaComplemento;

namespace {
QLineEdit* Campo(QWidget* pai, const char* nome, int tamanho, const QString& dica) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    e->setPlaceholderText(dica);
    return e;
}

const QStringList kTiposVale = {"Nenhum", "TAG", "Cupom", "Cartão Frete", "Leitura Placa"};
const QStringList kTiposLacre = {"Rodoviário", "Unidade Transp.", "Unidade Carga"};
const std::vector<TColunaDeLista> kColunasCIOT = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                  {"CIOT", TTipoCampo::Texto, "CIOT (12 dígitos)", 200},
                                                  {"CNPJCPF", TTipoCampo::Texto, "CNPJ / CPF do Contratante", 260}};
const std::vector<TColunaDeLista> kColunasVale = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                  {"CNPJ_FORN", TTipoCampo::Texto, "CNPJ Fornecedor", 180},
                                                  {"CNPJ_PG", TTipoCampo::Texto, "CNPJ Pagador", 180},
                                                  {"N_COMPRA", TTipoCampo::Texto, "Nº Compra", 160},
                                                  {"V_VALE_PED", TTipoCampo::Texto, "Valor", 110},
                                                  {"TP_VALE_PED", TTipoCampo::Texto, "Tipo", 150}};
const std::vector<TColunaDeLista> kColunasLacres = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                    {"TIPO", TTipoCampo::Texto, "Tipo", 180},
                                                    {"N_LACRE", TTipoCampo::Texto, "Nº Lacre", 220}};

const QStringList kTiposComponente = {"Vale Pedágio", "Impostos", "Despesas", "Frete", "Outros"};
const QStringList kFormasPagamento = {"A Vista", "A Prazo"};
const QStringList kSimNao = {"S", "N"};
const std::vector<TColunaDeLista> kColunasPagamentos = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                        {"X_NOME", TTipoCampo::Texto, "Nome Responsável", 250},
                                                        {"CPF_CNPJ", TTipoCampo::Texto, "CPF / CNPJ", 160},
                                                        {"V_CONTRATO", TTipoCampo::Texto, "V. Contrato", 120},
                                                        {"IND_PAG", TTipoCampo::Texto, "Ind.Pag", 100},
                                                        {"IND_ALTO_DESEMP", TTipoCampo::Texto, "Alto Des.", 90},
                                                        {"IND_ANTECIPA_ADIANT", TTipoCampo::Texto, "Antecipa", 90}};
const std::vector<TColunaDeLista> kColunasComponentes = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                         {"TP_COMP", TTipoCampo::Texto, "Tipo", 160},
                                                         {"V_COMP", TTipoCampo::Texto, "Valor", 120},
                                                         {"X_COMP", TTipoCampo::Texto, "Descrição", 400}};
const std::vector<TColunaDeLista> kColunasBanco = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                   {"COD_BANCO", TTipoCampo::Texto, "Cód. Banco", 110},
                                                   {"COD_AGENCIA", TTipoCampo::Texto, "Agência", 120},
                                                   {"CNPJ_IPEF", TTipoCampo::Texto, "CNPJ IPEF", 180},
                                                   {"PIX", TTipoCampo::Texto, "PIX", 320}};
// The pick lists of the typed grids, by field.
const std::vector<std::pair<const char*, QStringList>> kEscolhas = {{"TP_VALE_PED", kTiposVale},      {"TIPO", kTiposLacre},
                                                                     {"TP_COMP", kTiposComponente},  {"IND_PAG", kFormasPagamento},
                                                                     {"IND_ALTO_DESEMP", kSimNao},   {"IND_ANTECIPA_ADIANT", kSimNao}};

// A value typed in a cell: `oque` names it when it is not a number.
Decimal ValorDigitado(const QString& texto, const QString& oque) {
    const auto v = Decimal::LerDigitado(texto);
    if (!v) throw Excecao(oque + QStringLiteral(" é um número."));
    return *v;
}
}  // namespace

TfrmComplementosMDFe::TfrmComplementosMDFe(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), d(dados), m_codigo(codigo) {
    setObjectName(QStringLiteral("frmComplementosMDFe"));
    setWindowTitle(QStringLiteral("Complementos do MDF-e"));
    setFont(FonteDoTexto(11));
    resize(980, 620);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Complementos do MDF-e"),
                                    QStringLiteral("Vale-pedágio, lacres, unidades de carga e os demais complementos do manifesto.")));
    abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("abas"));
    const auto botao = [this](const char* legenda, const char* nome, TFuncaoBotao funcao, std::function<void()> acao) {
        TBotaoBS* b = CriarBotaoDaFuncao(this, QString::fromUtf8(legenda), QString::fromUtf8(legenda), std::move(acao), funcao);
        b->setObjectName(QString::fromLatin1(nome));
        // Outside a footer a button keeps the size of its caption.
        b->setFixedSize(std::max(110, b->fontMetrics().horizontalAdvance(QString::fromUtf8(legenda)) + 36), 32);
        return b;
    };

    // CIOT, toll vouchers and seals are typed in their rows: a new row is stored once the cell that completes it is
    // left, every cell after that.
    const auto removerDoManifesto = [this](EditorMDFe::TTipoComplemento tipo) {
        return [this, tipo](int k) { EditorMDFe::RemoverComplemento(d.Conexao, m_codigo, {tipo, k, {}}); };
    };
    m_ciot = AbaDigitada("CIOT", {"gradeCIOT", kColunasCIOT, TListaComplemento::CIOT, "CNPJCPF", "btAdicionarCIOT", "Adicionar", "btExcluirCIOT",
                                  "Excluir", QStringLiteral("Excluir este CIOT?"),
                                  [this](int linha, int& k) {
                                      const auto t = [&](const char* campo) { return m_ciot->Texto(linha, campo); };
                                      if (k == 0) k = EditorMDFe::AdicionarCIOT(d.Conexao, m_codigo, t("CIOT"), t("CNPJCPF"));
                                      else EditorMDFe::AlterarCIOT(d.Conexao, m_codigo, k, t("CIOT"), t("CNPJCPF"));
                                  },
                                  removerDoManifesto(EditorMDFe::TTipoComplemento::CIOT)});
    m_vales = AbaDigitada(
        "Vale-Pedágio",
        {"gradeVale", kColunasVale, TListaComplemento::ValePedagio, "V_VALE_PED", "btAdicionarVale", "Adicionar", "btExcluirVale", "Excluir",
         QStringLiteral("Excluir este vale-pedagio?"),
         [this](int linha, int& k) {
             const auto t = [&](const char* campo) { return m_vales->Texto(linha, campo); };
             const Decimal valor = ValorDigitado(t("V_VALE_PED"), QStringLiteral("O valor do vale-pedágio"));
             // A voucher typed without its kind is a TAG, as a new one starts.
             const int tipo = t("TP_VALE_PED").isEmpty() ? 1 : int(kTiposVale.indexOf(t("TP_VALE_PED")));
             if (k == 0) k = EditorMDFe::AdicionarValePedagio(d.Conexao, m_codigo, t("CNPJ_FORN"), t("CNPJ_PG"), t("N_COMPRA"), valor, tipo);
             else EditorMDFe::AlterarValePedagio(d.Conexao, m_codigo, k, t("CNPJ_FORN"), t("CNPJ_PG"), t("N_COMPRA"), valor, tipo);
         },
         removerDoManifesto(EditorMDFe::TTipoComplemento::ValePedagio)});
    m_lacres = AbaDigitada("Lacres", {"gradeLacres", kColunasLacres, TListaComplemento::Lacres, "N_LACRE", "btAdicionarLacre", "Adicionar",
                                      "btExcluirLacre", "Excluir", QStringLiteral("Excluir este lacre?"),
                                      [this](int linha, int& k) {
                                          const auto t = [&](const char* campo) { return m_lacres->Texto(linha, campo); };
                                          // A seal typed without its kind is a road one, as a new one starts.
                                          const int tipo = t("TIPO").isEmpty() ? 0 : int(kTiposLacre.indexOf(t("TIPO")));
                                          if (k == 0) k = EditorMDFe::AdicionarLacre(d.Conexao, m_codigo, t("N_LACRE"), tipo);
                                          else EditorMDFe::AlterarLacre(d.Conexao, m_codigo, k, t("N_LACRE"), tipo);
                                      },
                                      removerDoManifesto(EditorMDFe::TTipoComplemento::Lacre)});

    gradeCIOT = m_ciot->Grade();
    gradeVale = m_vales->Grade();
    gradeLacres = m_lacres->Grade();

    auto* lotacao = new QWidget(abas);
    auto* vl = new QVBoxLayout(lotacao);
    const auto local = [&](const char* titulo, QLineEdit*& doc, QLineEdit*& cep, QLineEdit*& uf, const char* sufixo) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), lotacao);
        auto* f = new QFormLayout(g);
        doc = Campo(g, (std::string("ed") + sufixo + "Documento").c_str(), 18, {});
        cep = Campo(g, (std::string("edCep") + sufixo).c_str(), 9, {});
        uf = Campo(g, (std::string("ed") + sufixo + "UF").c_str(), 2, {});
        connect(uf, &QLineEdit::textEdited, uf, [uf](const QString& t) { uf->setText(t.toUpper()); });
        f->addRow(QStringLiteral("CNPJ / CPF"), doc);
        f->addRow(QStringLiteral("CEP"), cep);
        f->addRow(QStringLiteral("UF"), uf);
        vl->addWidget(g);
    };
    local("Local de Carregamento", edCarregaDocumento, edCepCarrega, edCarregaUF, "Carrega");
    local("Local de Descarga", edDescargaDocumento, edCepDescarrega, edDescargaUF, "Descarga");
    vl->addWidget(botao("Salvar Lotação", "btSalvarLotacao", fnGravar, [this] { SalvarLotacao(); }), 0, Qt::AlignLeft);
    vl->addStretch(1);
    abas->addTab(lotacao, QString::fromUtf8("Lotação"));

    // A payment is stored when its row is left, with the whole contract as its first component (freight): the layout
    // asks one, and it is retyped under "Componentes do Valor". Its components and bank row are those of the current one.
    auto* pagamento = new QWidget(abas);
    auto* vp = new QVBoxLayout(pagamento);
    QWidget* painel = nullptr;
    m_pagamentos = Digitada(pagamento, painel,
                            {"gradePagamentos", kColunasPagamentos, TListaComplemento::Pagamentos, nullptr, "btPagamento", "Pagamento",
                             "btExcluirPagamento", "Excluir Pagto", QStringLiteral("Excluir este pagamento (e seus componentes/banco)?"),
                             [this](int linha, int& k) {
                                 EditorMDFe::TPagamentoMDFe p = PagamentoDaLinha(linha);
                                 if (k != 0) return EditorMDFe::AlterarPagamento(d.Conexao, k, p);
                                 p.Componentes = {{3, p.ValorContrato, {}}};
                                 k = EditorMDFe::AdicionarPagamento(d.Conexao, m_codigo, p);
                             },
                             [this](int k) {
                                 EditorMDFe::RemoverComplemento(d.Conexao, m_codigo, {EditorMDFe::TTipoComplemento::Pagamento, k, {}});
                             }});
    vp->addWidget(painel, 3);
    abasPagamento = new QTabWidget(pagamento);
    abasPagamento->setObjectName(QStringLiteral("abasPagamento"));
    m_componentes = Digitada(abasPagamento, painel,
                             {"gradeComponentes", kColunasComponentes, TListaComplemento::Componentes, "V_COMP", "btComponente", "Componente",
                              "btExcluirComponente", "Excluir", QStringLiteral("Excluir este componente?"),
                              [this](int linha, int& k) {
                                  const auto t = [&](const char* campo) { return m_componentes->Texto(linha, campo); };
                                  // A component typed without its kind is freight, as the first one.
                                  const EditorMDFe::TComponentePagto c{t("TP_COMP").isEmpty() ? 3 : int(kTiposComponente.indexOf(t("TP_COMP"))),
                                                                       ValorDigitado(t("V_COMP"), QStringLiteral("O valor do componente")),
                                                                       t("X_COMP")};
                                  if (k == 0) k = EditorMDFe::AdicionarComponente(d.Conexao, PagamentoAtual(), c);
                                  else EditorMDFe::AlterarComponente(d.Conexao, k, c);
                              },
                              [this](int k) { EditorMDFe::RemoverComponente(d.Conexao, k); }});
    abasPagamento->addTab(painel, QStringLiteral("Componentes do Valor"));
    // A bank row is complete with the bank and agency, the PIX key or the IPEF, in any order: stored when it is left.
    m_banco = Digitada(abasPagamento, painel,
                       {"gradeBanco", kColunasBanco, TListaComplemento::Banco, nullptr, "btBanco", "Banco", "btExcluirBanco", "Excluir",
                        QStringLiteral("Excluir dados bancarios?"),
                        [this](int linha, int& k) {
                            const auto t = [&](const char* campo) { return m_banco->Texto(linha, campo); };
                            if (k == 0) k = EditorMDFe::AdicionarBanco(d.Conexao, PagamentoAtual(), t("COD_BANCO"), t("COD_AGENCIA"), t("PIX"), t("CNPJ_IPEF"));
                            else EditorMDFe::AlterarBanco(d.Conexao, k, t("COD_BANCO"), t("COD_AGENCIA"), t("PIX"), t("CNPJ_IPEF"));
                        },
                        [this](int k) { EditorMDFe::RemoverBanco(d.Conexao, k); }});
    abasPagamento->addTab(painel, QString::fromUtf8("Dados Bancários"));
    for (TLinhasDigitadas* l : {m_componentes, m_banco}) l->PodeComecar = [this] { return TemPagamento(); };
    gradePagamentos = m_pagamentos->Grade();
    gradeComponentes = m_componentes->Grade();
    gradeBanco = m_banco->Grade();
    vp->addWidget(abasPagamento, 2);
    abas->addTab(pagamento, QStringLiteral("Pagamento"));
    // A click leaves the focus on a tab strip, so the arrows walk its tabs.
    abas->tabBar()->setObjectName(QStringLiteral("barraAbas"));
    abasPagamento->tabBar()->setObjectName(QStringLiteral("barraAbasPagamento"));
    for (QTabWidget* t : {abas, abasPagamento}) t->tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(gradePagamentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CarregarDoPagamento(); });
    caixa->addWidget(abas, 1);

    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Volta ao manifesto"), [this] { accept(); }, fnSair)
        ->setObjectName(QStringLiteral("btFechar"));
    caixa->addWidget(rodape);
    Carregar();
}

void TfrmComplementosMDFe::Carregar() {
    for (const TListaDigitada& l : m_digitadas)
        if (l.linhas != m_componentes && l.linhas != m_banco) MostrarDigitada(l);
    Tentar([&] {
        const auto [carrega, descarga] = EditorMDFe::Lotacao(d.Conexao, m_codigo);
        edCarregaDocumento->setText(carrega.Documento);
        edCepCarrega->setText(carrega.Cep);
        edCarregaUF->setText(carrega.UF);
        edDescargaDocumento->setText(descarga.Documento);
        edCepDescarrega->setText(descarga.Cep);
        edDescargaUF->setText(descarga.UF);
    });
    CarregarDoPagamento();
}

int TfrmComplementosMDFe::PagamentoAtual() const {
    const int linha = gradePagamentos->currentIndex().row();
    return linha >= 0 ? m_pagamentos->Codigo(linha) : 0;
}

bool TfrmComplementosMDFe::TemPagamento() const {
    if (PagamentoAtual() > 0) return true;
    Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione um pagamento primeiro."));
    return false;
}

void TfrmComplementosMDFe::CarregarDoPagamento() {
    for (const TListaDigitada& l : m_digitadas)
        if (l.linhas == m_componentes || l.linhas == m_banco) MostrarDigitada(l);
}

EditorMDFe::TPagamentoMDFe TfrmComplementosMDFe::PagamentoDaLinha(int linha) const {
    const auto t = [&](const char* campo) { return m_pagamentos->Texto(linha, campo); };
    EditorMDFe::TPagamentoMDFe p;
    p.Nome = t("X_NOME");
    p.CpfCnpj = t("CPF_CNPJ");
    p.ValorContrato = ValorDigitado(t("V_CONTRATO"), QStringLiteral("O valor do contrato"));
    // Left empty, as a new payment starts: in cash, neither high performance nor advance.
    p.IndPag = t("IND_PAG").isEmpty() ? 0 : int(kFormasPagamento.indexOf(t("IND_PAG")));
    p.AltoDesempenho = t("IND_ALTO_DESEMP") == QLatin1String("S");
    p.Antecipa = t("IND_ANTECIPA_ADIANT") == QLatin1String("S");
    return p;
}

TLinhasDigitadas* TfrmComplementosMDFe::AbaDigitada(const char* aba, const TDefinicao& def) {
    QWidget* painel = nullptr;
    TLinhasDigitadas* l = Digitada(abas, painel, def);
    abas->addTab(painel, QString::fromUtf8(aba));
    return l;
}

TLinhasDigitadas* TfrmComplementosMDFe::Digitada(QWidget* pai, QWidget*& painel, const TDefinicao& def) {
    painel = new QWidget(pai);
    auto* v = new QVBoxLayout(painel);
    auto* l = new TLinhasDigitadas(painel, def.nome, QString::fromUtf8(def.legendaAdicionar) + QStringLiteral(" (ou Insert) abre uma linha"),
                                   def.colunas.at(1).Campo);
    if (!def.completa) l->GravarAoSairDaLinha();
    v->addWidget(l->Grade(), 1);
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const char* legenda, const char* objeto, TFuncaoBotao funcao, std::function<void()> acao) {
        TBotaoBS* b = CriarBotaoDaFuncao(painel, QString::fromUtf8(legenda), QString::fromUtf8(legenda), std::move(acao), funcao);
        b->setObjectName(QString::fromLatin1(objeto));
        // Outside a footer a button keeps the size of its caption.
        b->setFixedSize(std::max(110, b->fontMetrics().horizontalAdvance(QString::fromUtf8(legenda)) + 36), 32);
        botoes->addWidget(b);
    };
    botao(def.legendaAdicionar, def.adicionar, fnNovo, [l] { l->NovaLinha(); });
    botao(def.legendaExcluir, def.excluir, fnExcluir, [l] { l->ExcluirAtual(); });
    botoes->addStretch(1);
    v->addLayout(botoes);
    const TListaDigitada lista{l, &def.colunas, def.lista};
    m_digitadas.push_back(lista);
    const bool doPagamento = def.lista == TListaComplemento::Pagamentos;
    // Shown again: the payment's own lists with it.
    const auto mostrar = [this, lista, doPagamento] {
        MostrarDigitada(lista);
        if (doPagamento) CarregarDoPagamento();
    };
    l->Recarregar = mostrar;
    l->Excluir = [this, l, mostrar, pergunta = def.pergunta, remover = def.remover](int linha) {
        if (!Confirmar(QStringLiteral("Confirmação"), pergunta)) return;
        const int k = l->Codigo(linha);
        Tentar([&] { remover(k); });
        mostrar();
    };
    // A new row waits for the cell that completes it (or to be left); a refusal is said, a stored row shows what is
    // stored again and a new one keeps what was typed to be mended (or Esc).
    l->Gravar = [this, l, mostrar, completa = QByteArray(def.completa), gravar = def.gravar](int linha) {
        int k = l->Codigo(linha);
        if (k == 0 && !completa.isEmpty() && l->Texto(linha, completa.constData()).isEmpty()) return;
        const bool novo = k == 0;
        if (Tentar([&] { gravar(linha, k); })) {
            // A row stored when it was left is shown as stored (a new payment with its first component); one typed
            // cell by cell is still being typed.
            if (novo) l->Escrever(linha, "CODIGO", k);
            if (completa.isEmpty()) mostrar();
        } else if (!novo) {
            mostrar();
        }
    };
    return l;
}

void TfrmComplementosMDFe::MostrarDigitada(const TListaDigitada& l) {
    std::vector<QVariantList> linhas;
    const bool doPagamento = l.lista == TListaComplemento::Componentes || l.lista == TListaComplemento::Banco;
    const int dono = doPagamento ? PagamentoAtual() : m_codigo;
    // Shown again, the current payment stays current (its components and bank row with it).
    const int pagamento = l.lista == TListaComplemento::Pagamentos ? PagamentoAtual() : 0;
    const int coluna = std::max(1, gradePagamentos ? gradePagamentos->currentIndex().column() : 1);
    if (dono > 0)
        Tentar([&] {
            for (const EditorMDFe::TLinhaComplemento& x : EditorMDFe::LinhasComplemento(d.Conexao, l.lista, dono)) {
                QVariantList r{x.Codigo};
                for (const QString& c : x.Colunas) r << c;
                linhas.push_back(r);
            }
        });
    l.linhas->Mostrar(*l.colunas, std::move(linhas));
    for (const auto& [campo, itens] : kEscolhas)
        if (TColunaBS* c = l.linhas->Grade()->ColunaDoCampo(QString::fromLatin1(campo))) c->KeyList = c->PickList = itens;
    for (int r = 0; pagamento > 0 && r < l.linhas->Modelo()->rowCount(); ++r)
        if (l.linhas->Codigo(r) == pagamento) l.linhas->Grade()->setCurrentIndex(l.linhas->Modelo()->index(r, coluna));
}

void TfrmComplementosMDFe::SalvarLotacao() {
    if (!Tentar([&] {
            EditorMDFe::DefinirLotacao(d.Conexao, m_codigo, {edCarregaDocumento->text(), edCepCarrega->text(), edCarregaUF->text()},
                                       {edDescargaDocumento->text(), edCepDescarrega->text(), edDescargaUF->text()});
        }))
        return;
    Avisar(QStringLiteral("Atenção"), QStringLiteral("Lotacao salva."));
    Carregar();
}

void TfrmComplementosMDFe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        for (const TListaDigitada& l : m_digitadas)
            if (l.linhas->TemFoco() && l.linhas->Desistir()) return;
    // Enter closes, unless a field or a button is taking it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        QWidget* f = focusWidget();
        if (!qobject_cast<QLineEdit*>(f) && !qobject_cast<QComboBox*>(f) && !qobject_cast<QAbstractButton*>(f) && !qobject_cast<TBotaoBS*>(f)) {
            accept();
            return;
        }
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
