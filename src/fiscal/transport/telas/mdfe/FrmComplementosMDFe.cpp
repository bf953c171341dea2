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

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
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

QComboBox* Escolha(QWidget* pai, const char* nome, const QStringList& itens, int atual) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    c->setCurrentIndex(atual);
    return c;
}

QTableWidget* Grade(QWidget* pai, const char* nome, const QStringList& titulos) {
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

void Encher(QTableWidget* g, const std::vector<EditorMDFe::TLinhaComplemento>& linhas) {
    g->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i)
        for (int j = 0; j < g->columnCount(); ++j) {
            auto* item = new QTableWidgetItem(linhas[size_t(i)].Colunas.value(j));
            item->setData(Qt::UserRole, linhas[size_t(i)].Codigo);
            g->setItem(i, j, item);
        }
    if (g->rowCount() > 0 && g->currentRow() < 0) g->setCurrentCell(0, 0);
}

int CodigoDaLinha(const QTableWidget* g) {
    const int l = g->currentRow();
    return l >= 0 && g->item(l, 0) ? g->item(l, 0)->data(Qt::UserRole).toInt() : 0;
}

// A tab: its list above, what is typed below, and its buttons.
QWidget* Aba(QWidget* pai, QTableWidget*& grade, const char* nome, const QStringList& titulos, const std::vector<QWidget*>& campos,
             const std::vector<TBotaoBS*>& botoes) {
    auto* w = new QWidget(pai);
    auto* v = new QVBoxLayout(w);
    grade = Grade(w, nome, titulos);
    v->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    for (QWidget* c : campos) {
        c->setParent(w);
        linha->addWidget(c);
    }
    for (TBotaoBS* b : botoes) {
        b->setParent(w);
        linha->addWidget(b);
    }
    v->addLayout(linha);
    return w;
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

std::optional<Decimal> Valor(QLineEdit* e, const QString& oque) {
    const auto v = Decimal::LerDigitado(e->text().trimmed().isEmpty() ? QStringLiteral("0") : e->text());
    if (!v) Avisar(QStringLiteral("Atenção"), oque + QStringLiteral(" é um número."));
    return v;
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
    // left, every cell after that; "Adicionar" opens a row, "Excluir" removes the current one after asking.
    m_ciot = AbaDigitada("gradeCIOT", "CIOT", kColunasCIOT, "CNPJCPF", QStringLiteral("Excluir este CIOT?"), EditorMDFe::TTipoComplemento::CIOT,
                         "btAdicionarCIOT", "btExcluirCIOT", [this](int linha, int& k) {
                             const auto t = [&](const char* campo) { return m_ciot->Texto(linha, campo); };
                             if (k == 0) k = EditorMDFe::AdicionarCIOT(d.Conexao, m_codigo, t("CIOT"), t("CNPJCPF"));
                             else EditorMDFe::AlterarCIOT(d.Conexao, m_codigo, k, t("CIOT"), t("CNPJCPF"));
                         });
    m_vales = AbaDigitada("gradeVale", "Vale-Pedágio", kColunasVale, "V_VALE_PED", QStringLiteral("Excluir este vale-pedagio?"),
                          EditorMDFe::TTipoComplemento::ValePedagio, "btAdicionarVale", "btExcluirVale", [this](int linha, int& k) {
                              const auto t = [&](const char* campo) { return m_vales->Texto(linha, campo); };
                              const auto valor = Decimal::LerDigitado(t("V_VALE_PED"));
                              if (!valor) throw Excecao(QStringLiteral("O valor do vale-pedágio é um número."));
                              // A voucher typed without its kind is a TAG, as a new one starts.
                              const int tipo = t("TP_VALE_PED").isEmpty() ? 1 : int(kTiposVale.indexOf(t("TP_VALE_PED")));
                              if (k == 0)
                                  k = EditorMDFe::AdicionarValePedagio(d.Conexao, m_codigo, t("CNPJ_FORN"), t("CNPJ_PG"), t("N_COMPRA"), *valor, tipo);
                              else
                                  EditorMDFe::AlterarValePedagio(d.Conexao, m_codigo, k, t("CNPJ_FORN"), t("CNPJ_PG"), t("N_COMPRA"), *valor, tipo);
                          });
    m_lacres = AbaDigitada("gradeLacres", "Lacres", kColunasLacres, "N_LACRE", QStringLiteral("Excluir este lacre?"),
                           EditorMDFe::TTipoComplemento::Lacre, "btAdicionarLacre", "btExcluirLacre", [this](int linha, int& k) {
                               const auto t = [&](const char* campo) { return m_lacres->Texto(linha, campo); };
                               // A seal typed without its kind is a road one, as a new one starts.
                               const int tipo = t("TIPO").isEmpty() ? 0 : int(kTiposLacre.indexOf(t("TIPO")));
                               if (k == 0) k = EditorMDFe::AdicionarLacre(d.Conexao, m_codigo, t("N_LACRE"), tipo);
                               else EditorMDFe::AlterarLacre(d.Conexao, m_codigo, k, t("N_LACRE"), tipo);
                           });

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

    auto* pagamento = new QWidget(abas);
    auto* vp = new QVBoxLayout(pagamento);
    edPagNome = Campo(this, "edPagNome", 60, QStringLiteral("Nome Responsável"));
    edPagDocumento = Campo(this, "edPagDocumento", 18, QStringLiteral("CPF / CNPJ"));
    edPagValor = Campo(this, "edPagValor", 15, QStringLiteral("V. Contrato"));
    cbIndPag = Escolha(this, "cbIndPag", {"A Vista", "A Prazo"}, 0);
    ckAltoDesempenho = new QCheckBox(QStringLiteral("Alto Des."), this);
    ckAntecipa = new QCheckBox(QStringLiteral("Antecipa"), this);
    vp->addWidget(Aba(pagamento, gradePagamentos, "gradePagamentos", {"Nome Responsável", "CPF / CNPJ", "V. Contrato", "Ind.Pag", "Alto Des.", "Antecipa"},
                      {edPagNome, edPagDocumento, edPagValor, cbIndPag, ckAltoDesempenho, ckAntecipa},
                      {botao("Pagamento", "btPagamento", fnNovo, [this] { IncluirPagamento(); }),
                       botao("Excluir Pagto", "btExcluirPagamento", fnExcluir, [this] {
                           Excluir(gradePagamentos, QStringLiteral("Excluir este pagamento (e seus componentes/banco)?"),
                                   [this](int k) { EditorMDFe::RemoverComplemento(d.Conexao, m_codigo, {EditorMDFe::TTipoComplemento::Pagamento, k, {}}); });
                       })}),
                  3);
    abasPagamento = new QTabWidget(pagamento);
    abasPagamento->setObjectName(QStringLiteral("abasPagamento"));
    cbComponente = Escolha(this, "cbComponente", {"Vale Pedágio", "Impostos", "Despesas", "Frete", "Outros"}, 3);
    edCompValor = Campo(this, "edCompValor", 15, QStringLiteral("Valor"));
    edCompDescricao = Campo(this, "edCompDescricao", 60, QString::fromUtf8("Descrição"));
    abasPagamento->addTab(Aba(abasPagamento, gradeComponentes, "gradeComponentes", {"Tipo", "Valor", "Descrição"},
                              {cbComponente, edCompValor, edCompDescricao},
                              {botao("Componente", "btComponente", fnNovo, [this] { IncluirComponente(); }),
                               botao("Excluir", "btExcluirComponente", fnExcluir, [this] {
                                   Excluir(gradeComponentes, QStringLiteral("Excluir este componente?"),
                                           [this](int k) { EditorMDFe::RemoverComponente(d.Conexao, k); });
                               })}),
                          QStringLiteral("Componentes do Valor"));
    edBanco = Campo(this, "edBanco", 5, QString::fromUtf8("Cód. Banco"));
    edAgencia = Campo(this, "edAgencia", 10, QString::fromUtf8("Agência"));
    edIpef = Campo(this, "edIpef", 18, QStringLiteral("CNPJ IPEF"));
    edPix = Campo(this, "edPix", 60, QStringLiteral("PIX"));
    abasPagamento->addTab(Aba(abasPagamento, gradeBanco, "gradeBanco", {"Cód. Banco", "Agência", "CNPJ IPEF", "PIX"},
                              {edBanco, edAgencia, edIpef, edPix},
                              {botao("Banco", "btBanco", fnNovo, [this] { IncluirBanco(); }),
                               botao("Excluir", "btExcluirBanco", fnExcluir, [this] {
                                   Excluir(gradeBanco, QStringLiteral("Excluir dados bancarios?"),
                                           [this](int k) { EditorMDFe::RemoverBanco(d.Conexao, k); });
                               })}),
                          QString::fromUtf8("Dados Bancários"));
    vp->addWidget(abasPagamento, 2);
    abas->addTab(pagamento, QStringLiteral("Pagamento"));
    // A click leaves the focus on a tab strip, so the arrows walk its tabs.
    abas->tabBar()->setObjectName(QStringLiteral("barraAbas"));
    abasPagamento->tabBar()->setObjectName(QStringLiteral("barraAbasPagamento"));
    for (QTabWidget* t : {abas, abasPagamento}) t->tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(gradePagamentos, &QTableWidget::currentCellChanged, this, [this] { CarregarDoPagamento(); });
    caixa->addWidget(abas, 1);

    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Volta ao manifesto"), [this] { accept(); }, fnSair)
        ->setObjectName(QStringLiteral("btFechar"));
    caixa->addWidget(rodape);
    Carregar();
}

void TfrmComplementosMDFe::Carregar() {
    Tentar([&] {
        for (const TListaDigitada& l : m_digitadas) MostrarDigitada(l);
        Encher(gradePagamentos, EditorMDFe::LinhasComplemento(d.Conexao, TListaComplemento::Pagamentos, m_codigo));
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

int TfrmComplementosMDFe::PagamentoAtual() const { return CodigoDaLinha(gradePagamentos); }

void TfrmComplementosMDFe::CarregarDoPagamento() {
    const int pagamento = PagamentoAtual();
    if (pagamento <= 0) {
        gradeComponentes->setRowCount(0);
        gradeBanco->setRowCount(0);
        return;
    }
    Tentar([&] {
        Encher(gradeComponentes, EditorMDFe::LinhasComplemento(d.Conexao, TListaComplemento::Componentes, pagamento));
        Encher(gradeBanco, EditorMDFe::LinhasComplemento(d.Conexao, TListaComplemento::Banco, pagamento));
    });
}

void TfrmComplementosMDFe::Excluir(QTableWidget* grade, const QString& pergunta, const std::function<void(int)>& remover) {
    const int codigo = CodigoDaLinha(grade);
    if (codigo <= 0 || !Confirmar(QStringLiteral("Confirmação"), pergunta)) return;
    if (Tentar([&] { remover(codigo); })) Carregar();
}

TLinhasDigitadas* TfrmComplementosMDFe::AbaDigitada(const char* nome, const char* aba, const std::vector<TColunaDeLista>& colunas,
                                                   const char* completa, const QString& pergunta, EditorMDFe::TTipoComplemento tipo,
                                                   const char* adicionar, const char* excluir,
                                                   const std::function<void(int linha, int& codigo)>& gravar) {
    auto* w = new QWidget(abas);
    auto* v = new QVBoxLayout(w);
    auto* l = new TLinhasDigitadas(w, nome, QStringLiteral("Adicionar (ou Insert) abre uma linha"), colunas.at(1).Campo);
    v->addWidget(l->Grade(), 1);
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const char* legenda, const char* objeto, TFuncaoBotao funcao, std::function<void()> acao) {
        TBotaoBS* b = CriarBotaoDaFuncao(w, QString::fromUtf8(legenda), QString::fromUtf8(legenda), std::move(acao), funcao);
        b->setObjectName(QString::fromLatin1(objeto));
        b->setFixedSize(std::max(110, b->fontMetrics().horizontalAdvance(QString::fromUtf8(legenda)) + 36), 32);
        botoes->addWidget(b);
    };
    botao("Adicionar", adicionar, fnNovo, [l] { l->NovaLinha(); });
    botao("Excluir", excluir, fnExcluir, [l] { l->ExcluirAtual(); });
    botoes->addStretch(1);
    v->addLayout(botoes);
    abas->addTab(w, QString::fromUtf8(aba));
    const TListaDigitada lista{l, &colunas, tipo == EditorMDFe::TTipoComplemento::CIOT          ? TListaComplemento::CIOT
                                           : tipo == EditorMDFe::TTipoComplemento::ValePedagio ? TListaComplemento::ValePedagio
                                                                                               : TListaComplemento::Lacres};
    m_digitadas.push_back(lista);
    l->Recarregar = [this, lista] { MostrarDigitada(lista); };
    l->Excluir = [this, l, lista, pergunta, tipo](int linha) {
        if (!Confirmar(QStringLiteral("Confirmação"), pergunta)) return;
        const int k = l->Codigo(linha);
        Tentar([&] { EditorMDFe::RemoverComplemento(d.Conexao, m_codigo, {tipo, k, {}}); });
        MostrarDigitada(lista);
    };
    // A new row waits for the cell that completes it; a refusal is said, a stored row shows what is stored again and
    // a new one keeps what was typed to be mended (or Esc).
    l->Gravar = [this, l, lista, completa = QByteArray(completa), gravar](int linha) {
        int k = l->Codigo(linha);
        if (k == 0 && l->Texto(linha, completa.constData()).isEmpty()) return;
        const bool novo = k == 0;
        if (Tentar([&] { gravar(linha, k); })) {
            if (novo) l->Escrever(linha, "CODIGO", k);
        } else if (!novo) {
            MostrarDigitada(lista);
        }
    };
    return l;
}

void TfrmComplementosMDFe::MostrarDigitada(const TListaDigitada& l) {
    std::vector<QVariantList> linhas;
    Tentar([&] {
        for (const EditorMDFe::TLinhaComplemento& x : EditorMDFe::LinhasComplemento(d.Conexao, l.lista, m_codigo)) {
            QVariantList r{x.Codigo};
            for (const QString& c : x.Colunas) r << c;
            linhas.push_back(r);
        }
    });
    l.linhas->Mostrar(*l.colunas, std::move(linhas));
    for (const auto& [campo, itens] : {std::pair<const char*, QStringList>{"TP_VALE_PED", kTiposVale}, {"TIPO", kTiposLacre}})
        if (TColunaBS* c = l.linhas->Grade()->ColunaDoCampo(QString::fromLatin1(campo))) c->KeyList = c->PickList = itens;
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

void TfrmComplementosMDFe::IncluirPagamento() {
    const auto contrato = Valor(edPagValor, QStringLiteral("O valor do contrato"));
    const auto componente = contrato ? Valor(edCompValor, QStringLiteral("O valor do componente")) : std::nullopt;
    if (!contrato || !componente) return;
    EditorMDFe::TPagamentoMDFe p;
    p.Nome = edPagNome->text();
    p.CpfCnpj = edPagDocumento->text();
    p.ValorContrato = *contrato;
    p.IndPag = cbIndPag->currentIndex();
    p.AltoDesempenho = ckAltoDesempenho->isChecked();
    p.Antecipa = ckAntecipa->isChecked();
    // The component typed under "Componentes do Valor"; without a value, the whole contract as that component.
    p.Componentes = {{cbComponente->currentIndex(), edCompValor->text().trimmed().isEmpty() ? *contrato : *componente, edCompDescricao->text()}};
    int novo = 0;
    if (!Tentar([&] { novo = EditorMDFe::AdicionarPagamento(d.Conexao, m_codigo, p); })) return;
    for (QLineEdit* e : {edPagNome, edPagDocumento, edPagValor, edCompValor, edCompDescricao}) e->clear();
    Carregar();
    for (int i = 0; i < gradePagamentos->rowCount(); ++i)
        if (gradePagamentos->item(i, 0)->data(Qt::UserRole).toInt() == novo) gradePagamentos->setCurrentCell(i, 0);
}

void TfrmComplementosMDFe::IncluirComponente() {
    const int pagamento = PagamentoAtual();
    if (pagamento <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione um pagamento primeiro."));
        return;
    }
    const auto valor = Valor(edCompValor, QStringLiteral("O valor do componente"));
    if (!valor) return;
    if (!Tentar([&] { EditorMDFe::AdicionarComponente(d.Conexao, pagamento, {cbComponente->currentIndex(), *valor, edCompDescricao->text()}); }))
        return;
    edCompValor->clear();
    edCompDescricao->clear();
    CarregarDoPagamento();
}

void TfrmComplementosMDFe::IncluirBanco() {
    const int pagamento = PagamentoAtual();
    if (pagamento <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione um pagamento primeiro."));
        return;
    }
    if (!Tentar([&] { EditorMDFe::AdicionarBanco(d.Conexao, pagamento, edBanco->text(), edAgencia->text(), edPix->text(), edIpef->text()); }))
        return;
    for (QLineEdit* e : {edBanco, edAgencia, edIpef, edPix}) e->clear();
    CarregarDoPagamento();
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
