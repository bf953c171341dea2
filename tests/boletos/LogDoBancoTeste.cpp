// The bank account's own log under Boleto/Logs beside the program: one line
// per call with the method, the path and the bank's answer, so "Verifique o
// arquivo de log em Boleto\Logs" points at something; never a secret.
#include "boletos/BancoOnlineDeTeste.h"
#include "platform/base/PastaDoPrograma.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
using TRoteiro = TApiDoBancoSimulada::TRoteiro;

TEST_F(Online, CadaChamadaAoBancoFicaNoLogDoBoleto) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    banco_->RoteirizarInclusoes({TRoteiro::Confirmar, TRoteiro::Rejeitar});
    Emitir({10, 11});
    QFile f(QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Boleto/Logs/BoletoBanco.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    const QStringList linhas = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("2026-04-20 10:00:00 | POST /cobranca/v3/cobrancas | HTTP 200"))) << linhas[0].toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("| POST /cobranca/v3/cobrancas | HTTP 400 |"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("pagador recusado pelo banco")));
    for (const char* segredo : {"segredo-banco", "chave-asaas", "senha-pfx", "Bearer", "12345678909"})
        EXPECT_FALSE(log.contains(QLatin1String(segredo))) << segredo;
}
}  // namespace
