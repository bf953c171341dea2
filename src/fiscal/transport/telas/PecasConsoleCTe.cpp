#include "fiscal/transport/telas/PecasConsoleCTe.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/telas/FrmCadastrosTransporte.h"
#include "registers/telas/FrmTransportadora.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

void CriarPeriodoCTe(QWidget* area, QDateEdit*& inicio, QDateEdit*& fim) {
    const QDate hoje = Relogio::Agora().date();
    inicio = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), area);
    fim = new QDateEdit(hoje, area);
    for (QDateEdit* e : {inicio, fim}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setFixedWidth(132);
    }
    inicio->setObjectName(QStringLiteral("edInicio"));
    fim->setObjectName(QStringLiteral("edFim"));
}

void ExecutarAcaoCTe(const QString& titulo, const QString& acao, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("CTe"), acao, MensagemDaExcecao(e));
        MostrarErro(titulo, MensagemDaExcecao(e));
    }
}

void AbrirPainelCCeCTe(QWidget* dono, TConexao& conexao, int codigo, const std::function<void(const TCorrecaoCTe&)>& enviar) {
    QDialog painel(dono);
    painel.setObjectName(QStringLiteral("painelCCe"));
    painel.setWindowTitle(QStringLiteral("Carta de Correção"));
    auto* g = new QGridLayout(&painel);
    auto* lista = new QListWidget(&painel);
    lista->setObjectName(QStringLiteral("listaCCe"));
    const auto ler = [&] {
        lista->clear();
        for (const TCorrecaoCTe& k : CorrecoesDoCTe(conexao, codigo))
            lista->addItem(QStringLiteral("%1 | %2 | %3 | %4%5").arg(k.Sequencia).arg(k.Grupo, k.Campo, k.Valor,
                                                                     k.Registrada ? QString() : QStringLiteral(" (não registrada)")));
    };
    ler();
    g->addWidget(lista, 0, 0, 1, 3);
    auto* grupo = new QLineEdit(&painel);
    auto* campo = new QLineEdit(&painel);
    auto* valor = new QLineEdit(&painel);
    grupo->setObjectName(QStringLiteral("edGrupo"));
    campo->setObjectName(QStringLiteral("edCampo"));
    valor->setObjectName(QStringLiteral("edValor"));
    grupo->setMaxLength(20);
    campo->setMaxLength(20);
    valor->setMaxLength(100);
    g->addWidget(new QLabel(QStringLiteral("Grupo"), &painel), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Campo"), &painel), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor"), &painel), 1, 2);
    g->addWidget(grupo, 2, 0);
    g->addWidget(campo, 2, 1);
    g->addWidget(valor, 2, 2);
    TBotaoBS* botao = nullptr;
    botao = CriarBotaoDaFuncao(&painel, QStringLiteral("Enviar"), QStringLiteral("Envia a carta de correção"), [&] {
        // One letter at a time: a second click waits for the authority's answer.
        botao->setEnabled(false);
        TCorrecaoCTe k;
        k.Grupo = grupo->text();
        k.Campo = campo->text();
        k.Valor = valor->text();
        enviar(k);
        botao->setEnabled(true);
        ler();
    }, fnProcessar);
    auto* fechar = CriarBotaoDaFuncao(&painel, QStringLiteral("Fechar"), QStringLiteral("Fecha o painel"), [&painel] { painel.reject(); }, fnSair);
    g->addWidget(botao, 3, 0);
    g->addWidget(fechar, 3, 2);
    painel.resize(720, 360);
    painel.exec();
}

bool TOrdemConsoleCTe::Clicar(const QStringList& colunas, int secao, QLabel* rotulo) {
    const QString nova = colunas.value(secao);
    if (nova.isEmpty()) return false;
    decrescente = nova == coluna ? !decrescente : novaDecrescente;
    coluna = nova;
    rotulo->setText(QStringLiteral("Localizar <<") + coluna + QStringLiteral(">>"));
    return true;
}

void AbrirCadastroDoEditor(TDados& d, QWidget* dono, int tecla) {
    QWidget* janela = nullptr;
    if (tecla == Qt::Key_F6) janela = new TfrmDestinatario(d, QString(), dono);
    else if (tecla == Qt::Key_F7) janela = new TfrmCadTransp(d, 0, dono);
    else if (tecla == Qt::Key_F9) janela = new TfrmRemetente(d, QString(), dono);
    else if (tecla == Qt::Key_F8) {
        auto* v = new TfrmVeiculos(d, QString(), dono);
        v->localiza();
        janela = v;
    }
    if (!janela) return;
    // Modal over the editor until it closes (the registers are windows of their own).
    janela->setWindowFlag(Qt::Window);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop laco;
    QObject::connect(janela, &QObject::destroyed, &laco, &QEventLoop::quit);
    janela->show();
    laco.exec();
}
