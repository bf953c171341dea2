#pragma once
// The SAT coupon (CF-e) that ends a counter sale on a SAT or MF-e terminal,
// without a window: the coupon filled from the sale's fiscal record, sent to
// the device and, once the device answered 6000 (issued), stored on the
// record with the sale closed in one write.
//
// The device's answer is kept on disk before anything is written, and a kept
// answer is stored before any new coupon is sent: a coupon issued by the
// device is never lost to a failed write or a killed program, and never
// issued twice for one sale.
#include "checkout/DMSat.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/CFe.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TDados;

// The device issued the coupon (6000) but the sale could not be closed with
// it: the operator must not issue another document for the sale.
class ECFeEmitidoSemGravar : public Excecao {
public:
    using Excecao::Excecao;
};

struct TResultadoCFe {
    bool emitido = false;
    int nota = 0, nCFe = 0;
    QString chave, xml;
};

class TEmissaoCFeVenda {
public:
    TEmissaoCFeVenda(TDados& dados, TDMSat& sat);

    // The device's status, the coupon filled, sent and stored (raises the
    // texts of the outcome; nothing is written before the device issued).
    // Issued but not stored raises ECFeEmitidoSemGravar with the coupon's
    // number and key.
    TResultadoCFe Emitir(int venda, int nota);

    // The coupon of the sale's record `nota`.
    TCFe MontarCFe(int venda, int nota);
    // Sends it; raises "Ocorreu o seguinte erro ao tentar enviar o CF-e:" when
    // the device call fails.
    TRespostaSAT EnviarCFe(const TCFe& cfe);
    // Stores the issued coupon on the record and closes the sale, in one write.
    void GravarCFe(int venda, int nota, const QByteArray& xml, const QDateTime& emissao, const QString& protocolo,
                   const QString& chave, int nCFe, const QString& serieSAT);

    // Tests: runs right after the device's answer is kept on disk, before
    // anything is written to the database.
    std::function<void()> AposGuardarResposta;

private:
    TDados& d;
    TDMSat& m_sat;
};

// The folder of answers kept until they are stored ("CFe/Retidos").
QString PastaCFeRetidos();
// Stores the kept answer of `venda`, when there is one: true when the sale
// was closed with it (the caller then sends nothing).
bool GuardarCFeRetido(TDados& dados, int venda);
// Stores every kept answer of this computer (start-up, and before a send);
// how many were stored. Failures are logged and the answers stay kept.
int GuardarCFeRetidos(TDados& dados);
