#pragma once

// The LAPACK and BLAS routines the SVD least-squares solver is built from, as the
// Fortran library exports them: every argument by address, and after the arguments
// the hidden lengths of the CHARACTER arguments (one per character argument, in
// order). OpenBLAS provides both libraries.
#include <cstddef>

extern "C" {

double dnrm2_(const int* n, const double* x, const int* incx);

void dlaqps_(const int* m, const int* n, const int* offset, const int* nb, int* kb, double* a, const int* lda,
             int* jpvt, double* tau, double* vn1, double* vn2, double* auxv, double* f, const int* ldf);

void dlaqp2_(const int* m, const int* n, const int* offset, double* a, const int* lda, int* jpvt, double* tau,
             double* vn1, double* vn2, double* work);

void dgelqf_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work, const int* lwork,
             int* info);

void dlabrd_(const int* m, const int* n, const int* nb, double* a, const int* lda, double* d, double* e, double* tauq,
             double* taup, double* x, const int* ldx, double* y, const int* ldy);

void dgebd2_(const int* m, const int* n, double* a, const int* lda, double* d, double* e, double* tauq, double* taup,
             double* work, int* info);

void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transaLength, std::size_t transbLength);

void dlalsd_(const char* uplo, const int* smlsiz, const int* n, const int* nrhs, double* d, double* e, double* b,
             const int* ldb, const double* rcond, int* rank, double* work, int* iwork, int* info,
             std::size_t uploLength);
}
