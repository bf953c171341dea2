#include "registers/telas/FrmTransportadora.h"

#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "registers/CadastroRapido.h"
#include "registers/ServicosCadastros.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
const QString kCadastros = QStringLiteral("Cadastros");
const QString kFisica = QString::fromUtf8("FÍSICA");
const QString kJuridica = QString::fromUtf8("JURÍDICA");
const QStringList kTitulos{QString::fromUtf8("Código"), QString::fromUtf8("Nome/Razão"), QStringLiteral("Apelido/Fantasia"),
                           QStringLiteral("CPF/CNPJ"), QStringLiteral("RG/IE"), QStringLiteral("Cidade"), QStringLiteral("UF")};
const QStringList kCampos{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("APELIDO"), QStringLiteral("CNPJ"),
                          QStringLiteral("IE"), QStringLiteral("CIDADE"), QStringLiteral("UF")};
const QStringList kSituacoes{QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")};

QString SemPontuacao(const QString& t) { return QString(t).remove(QRegularExpression(QStringLiteral("[\\s().,/-]"))); }
}  // namespace

// ---------------------------------------------------------------- editor

TfrmCadTransp::TfrmCadTransp(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadTransp"));
    setWindowTitle(QStringLiteral("Cadastro de Transportadora / Motorista"));
    setModal(true);
    setFont(FonteDoTexto(12));
    ConsultarCnpj = [](const QString& cnpj, TPessoa& p) { BuscaCNPJ(cnpj, p); };
    ConsultarCep = [](const QString& cep) { return ConsultaCadastroDaInstalacao()->BuscaCEP(cep); };
    m_transp = codigo > 0 ? LerTransportadora(dados, codigo) : NovaTransportadora(dados);
    LogPasso(kCadastros, codigo > 0 ? QStringLiteral("transportadora: alteracao") : QStringLiteral("transportadora: cadastro novo"),
             QStringLiteral("codigo=%1").arg(codigo));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Cadastro de Transportadora"),
                                    QString::fromUtf8("A empresa ou o autônomo que leva a mercadoria, com os motoristas dela. F2 "
                                                      "no CNPJ ou no CEP preenche o resto.")));
    auto* area = new QWidget(this);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(24, 10, 24, 6);
    g->setHorizontalSpacing(14);
    auto texto = [area](const char* nome, int maximo, const QString& valor) {
        auto* e = Nomeado(new QLineEdit(valor, area), nome);
        e->setMaxLength(maximo);
        EmMaiusculas(e);
        return e;
    };
    cbPessoa = Nomeado(new QComboBox(area), "cbPessoa");
    cbPessoa->addItems({QString(), kFisica, kJuridica});
    cbPessoa->setCurrentIndex(std::max(0, int(cbPessoa->findText(m_transp.Pessoa))));
    edCnpj = texto("edCnpj", 20, m_transp.Cnpj);
    edIe = texto("edIe", 20, m_transp.Ie);
    edNome = texto("edNome", 50, m_transp.Nome);
    edApelido = texto("edApelido", 40, m_transp.Apelido);
    edEndereco = texto("edEndereco", 50, m_transp.Endereco);
    edNumero = texto("edNumero", 10, m_transp.Numero);
    edBairro = texto("edBairro", 35, m_transp.Bairro);
    edCep = texto("edCep", 10, m_transp.Cep);
    cbUf = Nomeado(new QComboBox(area), "cbUf");
    cbUf->addItem(QString());
    cbUf->addItems(UfsDoBrasil());
    cbUf->setCurrentIndex(std::max(0, int(cbUf->findText(m_transp.Uf))));
    cbCidade = Nomeado(new QComboBox(area), "cbCidade");
    EncherCidades(cbCidade, dados, cbUf->currentText());
    cbCidade->setCurrentIndex(cbCidade->findData(m_transp.CodCidade));
    connect(cbUf, &QComboBox::currentIndexChanged, this, [this] { EncherCidades(cbCidade, m_dados, cbUf->currentText()); });
    connect(edApelido, &QLineEdit::editingFinished, this, [this] {
        if (edApelido->text().trimmed().isEmpty()) edApelido->setText(edNome->text().trimmed().left(40));
    });
    edCnpj->installEventFilter(this);
    edCep->installEventFilter(this);
    CampoNaGrade(g, 0, 0, QStringLiteral("Pessoa"), cbPessoa);
    CampoNaGrade(g, 0, 1, QStringLiteral("CPF/CNPJ (F2 busca)"), edCnpj);
    CampoNaGrade(g, 0, 2, QStringLiteral("RG/IE"), edIe);
    CampoNaGrade(g, 1, 0, QString::fromUtf8("Proprietário"), edNome, 2);
    CampoNaGrade(g, 1, 2, QStringLiteral("Apelido"), edApelido);
    CampoNaGrade(g, 2, 0, QStringLiteral("CEP (F2 busca)"), edCep);
    CampoNaGrade(g, 2, 1, QString::fromUtf8("Endereço"), edEndereco);
    CampoNaGrade(g, 2, 2, QString::fromUtf8("Número"), edNumero);
    CampoNaGrade(g, 3, 0, QStringLiteral("Bairro"), edBairro);
    CampoNaGrade(g, 3, 1, QStringLiteral("UF"), cbUf);
    CampoNaGrade(g, 3, 2, QStringLiteral("Cidade"), cbCidade);
    m_motoristas = new TModeloConsulta(this);
    m_motoristas->Definir({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CPF")}, {}, {});
    gradeMotoristas = new TGradeBS(area);
    gradeMotoristas->setObjectName(QStringLiteral("gradeMotoristas"));
    PrepararGradeDeLista(gradeMotoristas, m_motoristas, {QString::fromUtf8("Nº"), QStringLiteral("Motorista"), QStringLiteral("CPF")},
                         {50, 0, 120});
    gradeMotoristas->setFixedHeight(130);
    gradeMotoristas->setToolTip(
        QString::fromUtf8("Digite o nome e o CPF direto na grade. Na última linha, a seta para baixo abre outra."));
    gradeMotoristas->installEventFilter(this);
    // A driver's name and CPF are corrected by typing over them in the grid; each cell saves its row.
    gradeMotoristas->SetSomenteLeitura(false);
    gradeMotoristas->Coluna(0)->SomenteLeitura = true;
    connect(m_motoristas, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& i) { CorrigirMotorista(i.row()); });
    edMotorista = texto("edMotorista", 50, QString());
    edCpfMotorista = texto("edCpfMotorista", 14, QString());
    CampoNaGrade(g, 4, 0, QStringLiteral("Motorista"), edMotorista);
    CampoNaGrade(g, 4, 1, QStringLiteral("CPF do motorista"), edCpfMotorista);
    auto* botoes = new QHBoxLayout;
    auto* incluir = CriarBotao(area, QStringLiteral("Incluir motorista"), QStringLiteral("Grava o motorista digitado"),
                               [this] { IncluirMotorista(); }, tmContorno, ebPrimario);
    incluir->setObjectName(QStringLiteral("btIncluirMotorista"));
    auto* excluir = CriarBotao(area, QStringLiteral("Excluir motorista"), QStringLiteral("Tira o motorista selecionado"),
                               [this] { ExcluirMotoristaAtual(); }, tmContorno, ebPerigo);
    botoes->addWidget(incluir);
    botoes->addWidget(excluir);
    g->addLayout(botoes, 4, 2, Qt::AlignBottom);
    g->addWidget(gradeMotoristas, 5, 0, 1, 3);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha sem gravar"), [this] { reject(); }, fnSair);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Salvar"), QStringLiteral("Grava a transportadora"), [this] { Gravar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btGravar"));
    caixa->addWidget(barra);
    resize(980, 640);
    LerMotoristas();
}

void TfrmCadTransp::LerMotoristas() {
    std::vector<QVariantList> linhas;
    if (m_transp.Codigo > 0)
        for (const TMotorista& m : MotoristasDe(m_dados, m_transp.Codigo)) linhas.push_back({m.Codigo, m.Nome, m.Cpf});
    m_lendoMotoristas = true;
    m_motoristas->Definir({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CPF")}, {}, std::move(linhas));
    m_lendoMotoristas = false;
}

void TfrmCadTransp::Ler() {
    m_transp.Pessoa = cbPessoa->currentText();
    m_transp.Cnpj = edCnpj->text();
    m_transp.Ie = edIe->text();
    m_transp.Nome = edNome->text();
    m_transp.Apelido = edApelido->text();
    m_transp.Endereco = edEndereco->text();
    m_transp.Numero = edNumero->text();
    m_transp.Bairro = edBairro->text();
    m_transp.Cep = edCep->text();
    m_transp.Uf = cbUf->currentText();
    m_transp.CodCidade = cbCidade->currentIndex() >= 0 ? cbCidade->currentData().toInt() : 0;
    m_transp.Cidade = cbCidade->currentIndex() >= 0 ? cbCidade->currentText() : QString();
}

void TfrmCadTransp::Focar(const QString& campo) {
    static const QHash<QString, const char*> focos{{"PESSOA", "cbPessoa"},   {"CNPJ", "edCnpj"},     {"NOME", "edNome"},
                                                   {"ENDERECO", "edEndereco"}, {"BAIRRO", "edBairro"}, {"CIDADE", "cbCidade"},
                                                   {"UF", "cbUf"},           {"MOTORISTA", "edMotorista"},
                                                   {"CPF_MOTORISTA", "edCpfMotorista"}};
    if (QWidget* w = findChild<QWidget*>(QLatin1String(focos.value(campo, "")))) w->setFocus();
}

void TfrmCadTransp::Gravar() {
    Ler();
    edCnpj->setFocus();
    TRecusa r;
    try {
        r = GravarTransportadora(m_dados, m_transp);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
        return;
    }
    if (!r.Vazia()) {
        MostrarRecusa(r);
        Focar(r.Campo);
        return;
    }
    accept();
}

void TfrmCadTransp::Sair() {
    if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair do cadastro de transportadoras?")))
        reject();
}

// A driver belongs to a saved carrier: a new carrier is saved first.
bool TfrmCadTransp::TransportadoraGravada() {
    if (m_transp.Codigo != 0) return true;
    Ler();
    try {
        const TRecusa r = GravarTransportadora(m_dados, m_transp);
        if (!r.Vazia()) {
            MostrarRecusa(r);
            Focar(r.Campo);
            return false;
        }
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
        return false;
    }
    return m_transp.Codigo != 0;
}

void TfrmCadTransp::IncluirMotorista() {
    if (!TransportadoraGravada()) return;
    TMotorista m{0, edMotorista->text(), edCpfMotorista->text()};
    const TRecusa r = GravarMotorista(m_dados, m_transp.Codigo, m);
    if (!r.Vazia()) {
        MostrarRecusa(r);
        return Focar(r.Campo);
    }
    edMotorista->clear();
    edCpfMotorista->clear();
    LerMotoristas();
}

void TfrmCadTransp::CorrigirMotorista(int linha) {
    if (m_lendoMotoristas || linha < 0 || linha >= m_motoristas->rowCount()) return;
    TMotorista m{m_motoristas->Valor(linha, 0).toInt(), m_motoristas->Valor(linha, 1).toString(),
                 m_motoristas->Valor(linha, 2).toString()};
    if (m.Codigo <= 0) return GravarMotoristaNovo(linha);
    TRecusa r;
    try {
        r = GravarMotorista(m_dados, m_transp.Codigo, m);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    if (!r.Vazia()) MostrarRecusa(r);
    // What is stored is shown again (a refused correction goes back to it).
    QMetaObject::invokeMethod(this, [this] { LerMotoristas(); }, Qt::QueuedConnection);
}

void TfrmCadTransp::AbrirLinhaDeMotorista() {
    const int n = m_motoristas->rowCount();
    // One new row at a time: an empty row still waiting is where the typing goes.
    if (n > 0 && m_motoristas->Valor(n - 1, 0).toInt() <= 0) return;
    if (!TransportadoraGravada()) return;
    if (!m_motoristas->insertRow(n)) return;
    const QModelIndex nome = m_motoristas->index(n, 1);
    gradeMotoristas->setFocus();
    gradeMotoristas->setCurrentIndex(nome);
    static_cast<QAbstractItemView*>(gradeMotoristas)->edit(nome);
}

// A new row is saved once it holds both a name and a CPF; until then the
// typing waits in the grid. A refusal leaves what was typed to be corrected.
void TfrmCadTransp::GravarMotoristaNovo(int linha) {
    TMotorista m{0, m_motoristas->Valor(linha, 1).toString(), m_motoristas->Valor(linha, 2).toString()};
    if (m.Nome.trimmed().isEmpty() || m.Cpf.trimmed().isEmpty()) return;
    if (!TransportadoraGravada()) return;
    TRecusa r;
    try {
        r = GravarMotorista(m_dados, m_transp.Codigo, m);
    } catch (std::exception& e) {
        return TratarNaAplicacao(this, e);
    }
    if (!r.Vazia()) return MostrarRecusa(r);
    QMetaObject::invokeMethod(this, [this] { LerMotoristas(); }, Qt::QueuedConnection);
}

void TfrmCadTransp::ExcluirMotoristaAtual() {
    const QModelIndex i = gradeMotoristas->currentIndex();
    if (!i.isValid() || i.row() >= m_motoristas->rowCount()) return;
    ExcluirMotorista(m_dados, m_motoristas->Valor(i.row(), 0).toInt());
    LerMotoristas();
}

void TfrmCadTransp::BuscarCnpj() {
    if (cbPessoa->currentText() != kJuridica)
        return void(Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Não é possivel buscar informações de pessoas físicas!")));
    try {
        const QString cnpj = SemPontuacao(edCnpj->text());
        if (!CnpjValido(cnpj)) throw Excecao(QString::fromUtf8("CNPJ inválido: confira os dígitos."));
        LogPasso(kCadastros, QStringLiteral("transportadora: busca de CNPJ"), cnpj);
        TPessoa p;
        ConsultarCnpj(cnpj, p);
        edNome->setText(p.razao.toUpper().left(50));
        edEndereco->setText(p.logradouro.toUpper().left(50));
        edNumero->setText(p.numero.toUpper().left(10));
        edBairro->setText(p.bairro.toUpper().left(35));
        cbUf->setCurrentIndex(std::max(0, int(cbUf->findText(p.uf.toUpper()))));
        edCep->setText(QString(p.cep).remove(QRegularExpression(QStringLiteral("[^0-9]"))));
        cbCidade->setCurrentIndex(cbCidade->findData(BuscaCodigoIbge(m_dados.Conexao, p.municipio.toUpper(), p.uf.toUpper())));
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

void TfrmCadTransp::BuscarCep() {
    LogPasso(kCadastros, QStringLiteral("transportadora: busca de CEP"), edCep->text());
    const std::optional<TEnderecoPreenchido> e = EnderecoPeloCep(m_dados, ConsultarCep, edCep->text(), true);
    if (!e) return;
    MostrarEndereco(*e, edEndereco, edBairro, cbUf, cbCidade);
}

bool TfrmCadTransp::eventFilter(QObject* o, QEvent* e) {
    if (o == gradeMotoristas && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex atual = gradeMotoristas->currentIndex();
        const bool naUltima = m_motoristas->rowCount() == 0 || (atual.isValid() && atual.row() == m_motoristas->rowCount() - 1);
        if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && naUltima && !gradeMotoristas->Editando()) {
            AbrirLinhaDeMotorista();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2 && (o == edCnpj || o == edCep)) {
        if (o == edCnpj) BuscarCnpj();
        else BuscarCep();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmCadTransp::keyPressEvent(QKeyEvent* e) {
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- list

TfrmTransportadora::TfrmTransportadora(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmTransportadora"));
    setWindowTitle(QStringLiteral("Motoristas e Transportadores"));
    setFont(FonteDoTexto(12));
    AbrirEditor = [this](int codigo) {
        TfrmCadTransp editor(m_dados, codigo, this);
        editor.exec();
    };
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("frmTransportadora"));
    m_filtro.PorParte = OpcoesDaEmpresa(dados).PesquisaPorParte;
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(), QString::fromUtf8("As transportadoras e os motoristas da empresa.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    abas = Nomeado(new QTabBar(area), "abas");
    for (const QString& s : kSituacoes) abas->addTab(s);
    connect(abas, &QTabBar::currentChanged, this, &TfrmTransportadora::Pesquisar);
    la->addWidget(abas);
    lbBusca = Nomeado(RotuloDeLista(area, QStringLiteral("Localizar (F6)")), "lbBusca");
    la->addWidget(lbBusca);
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setMaxLength(35);
    edBusca->installEventFilter(this);
    EmMaiusculas(edBusca);
    connect(edBusca, &QLineEdit::textChanged, this, [this] {
        if (!m_pesquisando) Pesquisar();
    });
    la->addWidget(edBusca);
    m_modelo = new TModeloConsulta(this);
    m_modelo->Definir(kCampos, {}, {});
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->horizontalHeader()->setStretchLastSection(false);
    PrepararGradeDeLista(grade, m_modelo, kTitulos, {70, 0, 0, 150, 130, 0, 50});
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmTransportadora::EscolherColuna);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmTransportadora::Alterar);
    la->addWidget(grade, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    auto* novo = CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Novo"), QStringLiteral("Cadastra uma transportadora"), [this] { Novo(); }, fnNovo);
    auto* alterar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F3 · Alterar"), QStringLiteral("Abre a transportadora selecionada"),
                                       [this] { Alterar(); }, fnEditar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Imprimir"), QStringLiteral("Imprime a lista"), [this] { Imprimir(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Atualizar"), QString::fromUtf8("Lê a lista de novo"), [this] { Atualizar(); }, fnAtualizar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    novo->setVisible(m_direitos.Incluir);
    alterar->setVisible(m_direitos.Editar);
    caixa->addWidget(barra);
    m_filtro.Coluna = -1;
    EscolherColuna(0);
}

int TfrmTransportadora::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

void TfrmTransportadora::Pesquisar() {
    m_filtro.Busca = edBusca->text();
    TConsulta q(m_dados.Conexao);
    PrepararListaTransportadoras(q, m_filtro, m_dados.idEmpresa, abas->currentIndex());
    m_modelo->Carregar(q);
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
}

void TfrmTransportadora::EscolherColuna(int coluna) {
    if (coluna < 0 || coluna >= kCampos.size()) return;
    m_filtro.Decrescente = false;
    m_filtro.Coluna = coluna;
    m_pesquisando = true;
    edBusca->clear();
    m_pesquisando = false;
    delete edBusca->validator();
    static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    if (coluna == 0) edBusca->setValidator(new QRegularExpressionValidator(digitos, edBusca));
    for (int i = 0; i < kTitulos.size(); ++i)
        m_modelo->setHeaderData(i, Qt::Horizontal, (i == coluna ? QStringLiteral(">>") : QString()) + kTitulos[i], Qt::DisplayRole);
    DestacarColunaDaBusca(grade, coluna);
    lbBusca->setText(QStringLiteral("F6 | Localizar <<") + kTitulos[coluna] + QStringLiteral(">>"));
    Pesquisar();
    edBusca->setFocus();
}

void TfrmTransportadora::Novo() {
    if (!m_direitos.Incluir) return;
    AbrirEditor(0);
    Atualizar();
}

void TfrmTransportadora::Alterar() {
    if (!m_direitos.Editar || CodigoAtual() <= 0) return;
    AbrirEditor(CodigoAtual());
    Atualizar();
}

void TfrmTransportadora::Atualizar() {
    const int codigo = CodigoAtual();
    Pesquisar();
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 0).toInt() == codigo) grade->setCurrentIndex(m_modelo->index(l, 1));
}

void TfrmTransportadora::Imprimir() {
    if (m_modelo->rowCount() == 0) return void(Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Informações não encontradas!")));
    QString parametro = QString::fromUtf8(" | SITUAÇÃO:") + kSituacoes[abas->currentIndex()];
    if (!m_filtro.Busca.trimmed().isEmpty()) parametro += QStringLiteral(" | FILTRO:") + m_filtro.Busca.trimmed();
    parametro += QStringLiteral(" | ORDENADO: ") + kTitulos[m_filtro.Coluna];
    TRelatorioHtml rel(QStringLiteral("Motoristas e Transportadores"), parametro);
    for (int i = 0; i < kCampos.size(); ++i)
        rel.AddColuna(kTitulos[i], kCampos[i], i == 0 ? TAlinRel::raCentro : TAlinRel::raEsquerda, i == 0 ? QStringLiteral("inteiro") : QString(),
                      false);
    TConsulta q(m_dados.Conexao);
    PrepararListaTransportadoras(q, m_filtro, m_dados.idEmpresa, abas->currentIndex());
    q.Abrir();
    rel.CarregarDataset(q);
    rel.Abrir();
}

bool TfrmTransportadora::eventFilter(QObject* o, QEvent* e) {
    if (o == edBusca && e->type() == QEvent::KeyPress && SetaMoveNaGrade(static_cast<QKeyEvent*>(e), grade, 1)) return true;
    return QWidget::eventFilter(o, e);
}

void TfrmTransportadora::keyPressEvent(QKeyEvent* e) {
    if (!TeclaDaLista(this, e, {[this] { Novo(); }, [this] { Alterar(); }, [this] { Imprimir(); }, [this] { Atualizar(); }, edBusca}))
        QWidget::keyPressEvent(e);
}
