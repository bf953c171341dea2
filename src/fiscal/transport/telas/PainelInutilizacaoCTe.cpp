#include "fiscal/transport/telas/PainelInutilizacaoCTe.h"

#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

void AbrirPainelInutilizacaoCTe(QWidget* dono, const QString& modelo, int serieAtual, bool anoEditavel, const TInutilizarCTe& inutilizar) {
    QDialog painel(dono);
    painel.setObjectName(QStringLiteral("painelInutilizar"));
    painel.setWindowTitle(QStringLiteral("Inutilizar numeração"));
    auto* g = new QGridLayout(&painel);
    const int esteAno = Relogio::Agora().date().year();
    QSpinBox* anoEditado = nullptr;
    QWidget* ano = nullptr;
    if (anoEditavel) {
        anoEditado = new QSpinBox(&painel);
        anoEditado->setObjectName(QStringLiteral("edAno"));
        anoEditado->setRange(2000, 2099);
        anoEditado->setValue(esteAno);
        ano = anoEditado;
    } else {
        ano = new QLabel(QString::number(esteAno), &painel);
    }
    auto* serie = new QLineEdit(QString::number(serieAtual), &painel);
    serie->setObjectName(QStringLiteral("edSerie"));
    auto* inicio = new QLineEdit(&painel);
    inicio->setObjectName(QStringLiteral("edInicial"));
    auto* fim = new QLineEdit(&painel);
    fim->setObjectName(QStringLiteral("edFinal"));
    for (QLineEdit* e : {serie, inicio, fim}) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,9}")), e));
    auto* justificativa = new QLineEdit(QStringLiteral("QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO"), &painel);
    justificativa->setObjectName(QStringLiteral("edJustificativa"));
    justificativa->setMaxLength(255);
    const QString rotulos[] = {QStringLiteral("Ano"), QStringLiteral("Modelo"), QStringLiteral("Série"), QStringLiteral("Numeração inicial"),
                               QStringLiteral("Numeração final"), QStringLiteral("Justificativa")};
    QWidget* campos[] = {ano, new QLabel(modelo, &painel), serie, inicio, fim, justificativa};
    for (int i = 0; i < 6; ++i) {
        g->addWidget(new QLabel(rotulos[i], &painel), i, 0);
        g->addWidget(campos[i], i, 1);
    }
    TBotaoBS* enviar = nullptr;
    // The button stays disabled while the authority answers.
    enviar = CriarBotaoDaFuncao(&painel, QStringLiteral("Enviar"), QStringLiteral("Pede a inutilização à Sefaz"), [&] {
        enviar->setEnabled(false);
        inutilizar((anoEditado ? anoEditado->value() : Relogio::Agora().date().year()) % 100, serie->text().toInt(), inicio->text().toInt(),
                   fim->text().toInt(), justificativa->text());
        enviar->setEnabled(true);
    }, fnProcessar);
    auto* fechar = CriarBotaoDaFuncao(&painel, QStringLiteral("Fechar"), QStringLiteral("Fecha o painel"), [&painel] { painel.reject(); }, fnSair);
    g->addWidget(enviar, 6, 0);
    g->addWidget(fechar, 6, 1);
    painel.exec();
}
