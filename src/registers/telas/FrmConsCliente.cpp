#include "registers/telas/FrmConsCliente.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QVBoxLayout>

TPerfilConsultaPessoas TPerfilConsultaPessoas::Clientes() {
    TPerfilConsultaPessoas p;
    p.Nome = QStringLiteral("frmConsCliente");
    p.Titulo = QStringLiteral("Consulta de Clientes");
    p.Area = QStringLiteral("Clientes");
    p.Campos = QStringList{"CODIGO", "RAZAO", "FANTASIA", "CNPJ", "IE", "ENDERECO", "MUNICIPIO", "UF"};
    p.Abas = QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Razão/Nome"), "Fantasia", "CPF/CNPJ", "IE",
                         QString::fromUtf8("Endereço"), QString::fromUtf8("Município"), "UF"};
    p.Titulos = QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Razão/Nome"), "Fantasia/Apelido", "CPF/CNPJ",
                            "IE", QString::fromUtf8("Endereço"), QString::fromUtf8("Município"), "UF"};
    p.Larguras = {70, 0, 0, 130, 110, 0, 140, 40};
    p.Condicao = QStringLiteral("CLI = 'S' AND ATIVO = 'S'");
    p.Nenhum = QStringLiteral("Nenhum cliente encontrado");
    p.Um = QStringLiteral("1 cliente");
    p.Varios = QStringLiteral("%1 clientes");
    p.EventoEscolha = QStringLiteral("cliente escolhido");
    p.EventoErro = QStringLiteral("consulta de clientes");
    return p;
}

TfrmConsCliente::TfrmConsCliente(TDados& dados, QWidget* dono)
    : TfrmConsCliente(dados, TPerfilConsultaPessoas::Clientes(), dono) {}


TfrmConsCliente::TfrmConsCliente(TDados& dados, TPerfilConsultaPessoas perfil, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_perfil(std::move(perfil)) {
    setObjectName(m_perfil.Nome);
    setWindowTitle(m_perfil.Titulo);
    setModal(true);
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Digite para procurar; a fileira à direita, o título da coluna ou o F7 "
                                                      "mudam onde. Enter, F5 ou duplo clique escolhe; ESC fecha sem escolher.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 10, 16, 6);
    auto* topo = new QHBoxLayout;
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setMaxLength(35);
    edBusca->installEventFilter(this);
    EmMaiusculas(edBusca);
    connect(edBusca, &QLineEdit::textChanged, this, [this] {
        if (!m_sincronizando) Pesquisar();
    });
    topo->addWidget(edBusca, 1);
    auto* lupa = CriarBotaoDaFuncao(area, QStringLiteral("Procurar"), QString::fromUtf8("Procura de novo com o que está digitado"),
                                    [this] { Pesquisar(); }, fnConsultar);
    lupa->setFixedSize(110, 32);
    topo->addWidget(lupa);
    abas = Nomeado(new QTabBar(area), "abas");
    for (const QString& a : m_perfil.Abas) abas->addTab(a);
    connect(abas, &QTabBar::currentChanged, this, [this](int i) {
        if (!m_sincronizando) EscolherColuna(i);
    });
    topo->addWidget(abas);
    la->addLayout(topo);
    m_modelo = new TModeloConsulta(this);
    m_modelo->Definir(m_perfil.Campos, {}, {});
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->horizontalHeader()->setStretchLastSection(false);
    PrepararGradeDeLista(grade, m_modelo, m_perfil.Titulos, m_perfil.Larguras);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsCliente::EscolherColuna);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmConsCliente::Escolher);
    la->addWidget(grade, 1);
    lbRodape = Nomeado(new QLabel(area), "lbRodape");
    la->addWidget(lbRodape);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QString::fromUtf8("Fecha a tela sem escolher ninguém"),
                       [this] { reject(); }, fnSair);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Confirmar"), QStringLiteral("Escolhe o cliente da linha selecionada"),
                       [this] { Escolher(); }, fnGravar);
    caixa->addWidget(barra);
    resize(1100, 600);
    EscolherColuna(m_perfil.FocoInicial);
}

void TfrmConsCliente::Pesquisar() {
    const QString texto = edBusca->text().trimmed();
    const QStringList& campos = m_perfil.Campos;
    if (texto.isEmpty() && m_perfil.ListaSoComTexto) {
        m_modelo->Definir(campos, {}, {});
        lbRodape->clear();
        return;
    }
    QString sql = QStringLiteral("SELECT %1 FROM PESSOA WHERE %2").arg(campos.join(", "), m_perfil.Condicao);
    if (m_perfil.DaEmpresa) sql += QStringLiteral(" AND EMPRESA = :E");
    // Column names come from the profile only; the typed text is a parameter.
    if (!texto.isEmpty())
        sql += m_coluna == 0 ? QStringLiteral(" AND CODIGO = :T") : QStringLiteral(" AND %1 CONTAINING :T").arg(campos[m_coluna]);
    sql += QStringLiteral(" ORDER BY %1%2").arg(campos[m_coluna], m_decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    try {
        TConsulta q(m_dados.Conexao, sql);
        if (m_perfil.DaEmpresa) q.Param(QStringLiteral("E")) = m_dados.idEmpresa;
        if (!texto.isEmpty()) {
            bool ok = false;
            const int codigo = texto.toInt(&ok);
            q.Param(QStringLiteral("T")) = m_coluna == 0 ? QVariant(ok ? codigo : -1) : QVariant(texto);
        }
        m_modelo->Carregar(q);
    } catch (const std::exception& e) {
        LogErro(m_perfil.Area, m_perfil.EventoErro,
                campos[m_coluna] + QStringLiteral(" = ") + texto + QStringLiteral(" | ") + MensagemDaExcecao(e));
        m_modelo->Definir(campos, {}, {});
        lbRodape->clear();
        return;
    }
    const int n = m_modelo->rowCount();
    if (n > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    lbRodape->setText(n == 0 ? m_perfil.Nenhum : n == 1 ? m_perfil.Um : m_perfil.Varios.arg(n));
}

void TfrmConsCliente::EscolherColuna(int coluna) {
    if (coluna < 0 || coluna >= m_perfil.Campos.size()) return;
    m_decrescente = coluna == m_coluna && !m_decrescente;
    if (coluna != m_coluna) m_decrescente = false;
    m_coluna = coluna;
    m_sincronizando = true;
    abas->setCurrentIndex(coluna);
    bool numero = false;
    edBusca->text().trimmed().toInt(&numero);
    if (coluna == 0 && !numero) edBusca->clear();
    m_sincronizando = false;
    delete edBusca->validator();
    static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    if (coluna == 0) edBusca->setValidator(new QRegularExpressionValidator(digitos, edBusca));
    edBusca->setPlaceholderText(QStringLiteral("Localizar por ") + m_perfil.Abas[coluna]);
    DestacarColunaDaBusca(grade, coluna, true);
    Pesquisar();
    if (isVisible() && isEnabled()) edBusca->setFocus();
}

void TfrmConsCliente::Escolher() {
    const QModelIndex i = grade->currentIndex();
    if (m_modelo->rowCount() == 0 && !m_perfil.SemEscolha.isEmpty()) {
        Avisar(QStringLiteral("Atenção"), m_perfil.SemEscolha);
        return;
    }
    if (!i.isValid() || i.row() >= m_modelo->rowCount()) return;
    const int codigo = m_modelo->Valor(i.row(), 0).toInt();
    if (codigo <= 0) return;
    m_escolhido = {codigo, m_modelo->Valor(i.row(), 1).toString().trimmed(), m_modelo->Valor(i.row(), 2).toString().trimmed()};
    LogPasso(m_perfil.Area, m_perfil.EventoEscolha, QStringLiteral("codigo %1").arg(codigo));
    accept();
}

bool TfrmConsCliente::eventFilter(QObject* o, QEvent* e) {
    if (o == edBusca && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (SetaMoveNaGrade(k, grade, 1)) return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Escolher();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmConsCliente::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5: return Escolher();
    case Qt::Key_F6: return edBusca->setFocus();
    case Qt::Key_F7: return EscolherColuna((m_coluna + 1) % m_perfil.Campos.size());
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void InstalarConsultaDeClientes(TDados& dados) {
    TDados* d = &dados;
    ServicosVizinhos().ConsultarCliente = [d] {
        TfrmConsCliente dialogo(*d);
        dialogo.exec();
        return dialogo.Escolhido();
    };
}
