#include "pos/telas/FrmMesas.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmMesas::TfrmMesas(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmMesas"));
    setWindowTitle(QStringLiteral("Mesas"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(560, 560);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Mesas"), QStringLiteral("As mesas do atendimento: gere, localize e altere.")));
    paginas = new QStackedWidget(this);
    paginas->addWidget(MontarLista());
    paginas->addWidget(MontarEdicao());
    caixa->addWidget(paginas, 1);
    bool incluir = false, editar = false;
    try {
        Habilitacoes(m_dados, QString(ItemMenu::MnMesas), objectName());
        incluir = PodeNoBotao(m_dados, "INCLUIR");
        editar = PodeNoBotao(m_dados, "EDITAR");
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("PDV"), QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
    }
    bbNovo->setVisible(incluir);
    bbAlterar->setVisible(editar);
    InstalarFocoSublinhado(this);
    idx = -1;
    Ordenar(0);
}

QWidget* TfrmMesas::MontarLista() {
    auto* p = new QWidget(paginas);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(16, 10, 16, 0);
    lblLoc = new QLabel(p);
    lblLoc->setObjectName(QStringLiteral("lblLoc"));
    l->addWidget(lblLoc);
    edtLoc = new QLineEdit(p);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    edtLoc->installEventFilter(this);
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtLoc->cursorPosition();
        edtLoc->setText(t.toUpper());
        edtLoc->setCursorPosition(pos);
        Listar();
    });
    l->addWidget(edtLoc);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(p);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setSortingEnabled(false);
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    grade->installEventFilter(this);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (s <= 1) Ordenar(s);
    });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
    l->addWidget(grade, 1);
    auto* rodape = new TRodapeBS(p);
    rodape->setFixedHeight(60);
    bbNovo = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Gerar"), QStringLiteral("Gera novas mesas livres"),
                                [this] { Gerar(); }, fnNovo);
    bbNovo->setObjectName(QStringLiteral("bbNovo"));
    bbAlterar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Alterar"), QStringLiteral("Mostra a mesa da linha"),
                                   [this] { Alterar(); }, fnEditar);
    bbAlterar->setObjectName(QStringLiteral("bbAlterar"));
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    l->addWidget(rodape);
    return p;
}

QWidget* TfrmMesas::MontarEdicao() {
    auto* p = new QWidget(paginas);
    p->setObjectName(QStringLiteral("Panel1"));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(24, 16, 24, 0);
    const auto rotulo = [p, l](const QString& t) {
        auto* r = new QLabel(t, p);
        r->setFont(FonteDoTexto(11, true));
        r->setStyleSheet(QStringLiteral("color: #6C757D;"));
        l->addWidget(r);
    };
    rotulo(QString::fromUtf8("Código"));
    edCodigo = new QLineEdit(p);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setReadOnly(true);
    edCodigo->setMaximumWidth(140);
    l->addWidget(edCodigo);
    rotulo(QStringLiteral("Nome"));
    edNome = new QLineEdit(p);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setReadOnly(true);
    l->addWidget(edNome);
    l->addStretch(1);
    auto* rodape = new TRodapeBS(p);
    rodape->setFixedHeight(60);
    auto* gravar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F5 · Gravar"), QStringLiteral("Grava"), [this] { Gravar(); }, fnGravar);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Cancelar"), QString::fromUtf8("Volta à lista"), [this] { Cancelar(); },
                       fnCancelar)
        ->setObjectName(QStringLiteral("btnCancelar"));
    l->addWidget(rodape);
    return p;
}

void TfrmMesas::Listar() {
    const int atual = CodigoAtual();
    QList<TMesa> mesas = ListarMesas(m_dados);
    const QString busca = edtLoc->text().trimmed();
    // By code a number picks one table (text that is no number, none); by
    // name the list is not filtered, as the name is computed.
    if (idx == 0 && !busca.isEmpty()) {
        bool numero = false;
        const int codigo = busca.toInt(&numero);
        mesas.erase(std::remove_if(mesas.begin(), mesas.end(), [&](const TMesa& m) { return !numero || m.Codigo != codigo; }),
                    mesas.end());
    }
    if (idx == 0 && m_decrescente) std::reverse(mesas.begin(), mesas.end());
    std::vector<QVariantList> linhas;
    for (const TMesa& m : mesas) linhas.push_back({m.Codigo, VirtualMesa(m.Codigo, m.Descricao)});
    m_modelo->Definir({QStringLiteral("CODIGO"), QStringLiteral("VIRTUAL_MESA")}, {TTipoCampo::Inteiro, TTipoCampo::Texto},
                      std::move(linhas));
    const QString titulos[] = {QString::fromUtf8("Código"), QStringLiteral("Nome")};
    for (int i = 0; i < grade->QtdColunas() && i < 2; ++i) {
        grade->Coluna(i)->SetTitulo(i == idx ? QStringLiteral(">>") + titulos[i] : titulos[i]);
        grade->Coluna(i)->SetLargura(i == 1 ? 360 : 90);
    }
    int linha = 0;
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (m_modelo->Valor(r, 0).toInt() == atual) linha = r;
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(linha, 1));
}

void TfrmMesas::Ordenar(int coluna) {
    edtLoc->clear();
    m_decrescente = coluna == idx && !m_decrescente;
    idx = coluna;
    lblLoc->setText(QStringLiteral("F6 | Localizar <<") + (coluna == 0 ? QString::fromUtf8("Código") : QStringLiteral("Nome")) +
                    QStringLiteral(">>"));
    Listar();
    edtLoc->setFocus();
}

int TfrmMesas::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= m_modelo->rowCount()) return 0;
    return m_modelo->Valor(i.row(), 0).toInt();
}

void TfrmMesas::Gerar() {
    if (!bbNovo->isVisible()) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que Deseja Gerar Mesas?"), {}, {},
                   QStringLiteral("Sim"), QString::fromUtf8("Não")))
        return;
    QString texto;
    if (!PedirTexto(QStringLiteral("Informe a Quantidade de Mesas"), QStringLiteral("Quantidade:"), QString(), texto, 3, {}, true))
        return;
    try {
        GerarMesas(m_dados, texto.trimmed().toInt());
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Listar();
}

void TfrmMesas::Alterar() {
    if (!bbAlterar->isVisible()) return;
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid()) return;
    edCodigo->setText(QStringLiteral("%1").arg(m_modelo->Valor(i.row(), 0).toInt(), 3, 10, QLatin1Char('0')));
    edNome->setText(m_modelo->Valor(i.row(), 1).toString());
    paginas->setCurrentIndex(1);
    edNome->setFocus();
}

// The edit page shows the table read-only: saving changes no column.
void TfrmMesas::Gravar() {
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Digite o Nome da Mesa!"));
        edNome->setFocus();
        return;
    }
    paginas->setCurrentIndex(0);
    edtLoc->setFocus();
}

void TfrmMesas::Cancelar() {
    paginas->setCurrentIndex(0);
    edtLoc->setFocus();
}

bool TfrmMesas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == edtLoc && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            const int n = m_modelo->rowCount();
            const int atual = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
            if (n > 0) grade->setCurrentIndex(m_modelo->index(qBound(0, atual + (k->key() == Qt::Key_Up ? -1 : 1), n - 1), 1));
            return true;
        }
        // By code only digits (and the editing keys) reach the search box.
        if (o == edtLoc && idx == 0 && !k->text().isEmpty() && k->text().at(0).isPrint() && !k->text().at(0).isDigit())
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmMesas::keyPressEvent(QKeyEvent* e) {
    const bool edicao = paginas->currentIndex() == 1;
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) return;
    if (!edicao) {
        switch (e->key()) {
        case Qt::Key_F2: Gerar(); return;
        case Qt::Key_F3: Alterar(); return;
        case Qt::Key_F6: edtLoc->setFocus(); return;
        case Qt::Key_Escape: reject(); return;
        default: break;
        }
    } else {
        if (e->key() == Qt::Key_F5) {
            Gravar();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            Cancelar();
            return;
        }
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
