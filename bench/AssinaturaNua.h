#pragma once
// The baseline of the benches that weigh a note against one RSA-2048
// signature: a bare signature of 4 KB with the test company's key, through
// the same call the program signs with, on a key object of its own.
//
// OpenSSL refreshes a key's blinding every 32 private operations, at a cost
// near that of the signature itself. Signing the baseline with the program's
// key object would make the two sides share that count, and the refreshes
// both sides' signatures call for would land on one of them (every 16th note,
// with the program's warm-up, and never on the baseline). With a key each,
// each side pays for its own signatures.
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/NotasDeTeste.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <memory>

class TAssinaturaNua {
public:
    TAssinaturaNua()
        : m_cert(TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "b"), "b")),
          m_dados(4096, 'x') {}
    void Assinar() const { benchmark::DoNotOptimize(m_cert->AssinarSha1(m_dados)); }

private:
    std::shared_ptr<TCertificadoA1> m_cert;
    QByteArray m_dados;
};
