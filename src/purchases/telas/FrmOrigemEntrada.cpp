#include "purchases/telas/FrmOrigemEntrada.h"

#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("Compras");
}

TfrmOrigemEntrada::TfrmOrigemEntrada(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmOrigemEntrada"));
    setWindowTitle(QStringLiteral("Nova entrada de mercadoria"));
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Como esta mercadoria entrou?"),
                                    QString::fromUtf8("Clique no cartão ou tecle o número. O lançamento é o mesmo nos quatro casos.")));
    auto* grade = new QGridLayout;
    grade->setContentsMargins(16, 12, 16, 16);
    const struct {
        const char* titulo;
        const char* descricao;
        TEstiloBotao estilo;
    } cartoes[] = {
        {"Arquivo XML", "Tenho o arquivo do XML aqui no computador.", ebPrimario},
        {"Chave de acesso", "Tenho os 44 caracteres, com a DANFE em mãos.", ebSucesso},
        {"Notas da SEFAZ", "Escolher entre as notas emitidas contra o meu CNPJ.", ebRoxo},
        {"Digitar à mão", "Sem XML: produtor rural, cupom, nota de importação.", ebSecundario},
    };
    for (int i = 0; i < 4; ++i) {
        // The card: its number and title on the button, the description under it.
        auto* cartao = new QVBoxLayout;
        auto* b = new TBotaoBS(this);
        b->setObjectName(QStringLiteral("card%1").arg(i + 1));
        b->SetCaption(QString::fromUtf8("%1 · %2").arg(i + 1).arg(QString::fromUtf8(cartoes[i].titulo)));
        b->SetHint(QString::fromUtf8(cartoes[i].descricao));
        b->SetEstilo(cartoes[i].estilo);
        b->SetTom(tmSuave);
        b->setMinimumSize(300, 56);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &TBotaoBS::clicked, this, [this, i] { CardClick(i + 1); });
        auto* descricao = new QLabel(QString::fromUtf8(cartoes[i].descricao), this);
        descricao->setWordWrap(true);
        descricao->setStyleSheet(QStringLiteral("color: #6C757D;"));
        cartao->addWidget(b);
        cartao->addWidget(descricao);
        grade->addLayout(cartao, i / 2, i % 2);
    }
    caixa->addLayout(grade);
    setFixedSize(sizeHint());
}

QString TfrmOrigemEntrada::PalavraDoLog(TOrigemEntrada o) {
    switch (o) {
    case oeArquivoXml: return QStringLiteral("arquivo XML");
    case oeChaveAcesso: return QStringLiteral("chave de acesso");
    case oeManifesto: return QStringLiteral("notas da SEFAZ");
    case oeManual: return QStringLiteral("digitar a mao");
    default: return QStringLiteral("cancelou");
    }
}

TOrigemEntrada TfrmOrigemEntrada::Escolher(QWidget* dono) {
    TfrmOrigemEntrada f(dono);
    LogPasso(kArea, QStringLiteral("perguntando a origem da entrada"));
    f.exec();
    LogInfo(kArea, QStringLiteral("origem escolhida"), PalavraDoLog(f.FEscolha));
    return f.FEscolha;
}

void TfrmOrigemEntrada::CardClick(int numero) {
    FEscolha = static_cast<TOrigemEntrada>(numero);
    accept();
}

void TfrmOrigemEntrada::keyPressEvent(QKeyEvent* e) {
    // Only the main row's digits: the keypad's are left alone.
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_4 && !(e->modifiers() & Qt::KeypadModifier))
        return CardClick(e->key() - Qt::Key_0);
    if (e->key() == Qt::Key_Escape) {
        FEscolha = oeCancelou;
        reject();
        return;
    }
    e->accept();
}

// ---------------------------------------------------------------- the key

TfrmChaveAcesso::TfrmChaveAcesso(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmChaveAcesso"));
    setWindowTitle(QStringLiteral("Chave de acesso da NF-e"));
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Chave de acesso da NF-e"), QStringLiteral("Digite ou bipe os 44 caracteres da chave.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 12, 16, 8);
    edtChave = Nomeado(new QLineEdit(area), "edtChave");
    edtChave->setPlaceholderText(QStringLiteral("44 caracteres"));
    edtChave->setMinimumWidth(520);
    la->addWidget(edtChave);
    lblContador = Nomeado(new QLabel(QStringLiteral("0 de 44"), area), "lblContador");
    la->addWidget(lblContador);
    auto* ajuda = new QLabel(area);
    ajuda->setWordWrap(true);
    ajuda->setText(QString::fromUtf8(
        "<b>ONDE ENCONTRAR</b><br>São os 44 caracteres impressos no alto da DANFE, logo abaixo do código de barras.<br>"
        "Aquele código de barras é a própria chave: um leitor comum de código de barras digita os 44 caracteres sozinho — "
        "clique no campo acima e bipe.<br>Não confunda com o QR Code. Ele guarda um endereço de consulta na internet, não a "
        "chave, e leitor comum não lê QR Code."));
    la->addWidget(ajuda);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    btnConsultar = CriarBotaoDaFuncao(barra, QStringLiteral("Consultar"), {}, [this] {
        if (ChaveLimpa().size() == 44) accept();
    }, fnConsultar);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    btnConsultar->setEnabled(false);
    caixa->addWidget(barra);
    connect(edtChave, &QLineEdit::textChanged, this, [this] { edtChaveChange(); });
    setFixedWidth(600);
    edtChave->setFocus();
}

QString TfrmChaveAcesso::ChaveLimpa() const { return SoCaracteresDaChave(edtChave->text()); }

void TfrmChaveAcesso::edtChaveChange() {
    if (FLimpando) return;
    const QString limpa = ChaveLimpa();
    if (limpa != edtChave->text()) {
        FLimpando = true;
        edtChave->setText(limpa);
        edtChave->setCursorPosition(static_cast<int>(limpa.size()));
        FLimpando = false;
    }
    lblContador->setText(QStringLiteral("%1 de %2").arg(limpa.size()).arg(44));
    btnConsultar->setEnabled(limpa.size() == 44);
    // A barcode reader's 44 characters finish the dialog without Enter.
    if (limpa.size() == 44) accept();
}

bool TfrmChaveAcesso::Pedir(QString& Chave, QWidget* dono) {
    Chave.clear();
    TfrmChaveAcesso f(dono);
    if (f.exec() != QDialog::Accepted) return false;
    Chave = f.ChaveLimpa();
    return true;
}

void TfrmChaveAcesso::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (btnConsultar->isEnabled()) accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) return reject();
    QDialog::keyPressEvent(e);
}
